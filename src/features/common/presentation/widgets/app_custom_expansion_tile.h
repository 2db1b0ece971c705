#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace zorv {

class AppTap;
class AppBlackText;

// The turn of the tile's trailing component: 0 closed, 0.5 open.
class ExpansionTurns : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    double value() const { return value_; }
    void setValue(double value);

signals:
    void valueChanged(double turns);

private:
    double value_ = 0;
};

// The drop-down chooser: a header with the current choice and a trailing
// component; a tap opens the options under the header in 200 ms, a tap on an
// option reports its index and closes the tile again. The caller keeps the
// choice. Its open state is kept in the page's storage bucket, so a tile built
// again on the same page opens as it was left.
class AppCustomExpansionTile : public QWidget {
    Q_OBJECT
public:
    // Makes the header's trailing component from the turn animation.
    using TrailingBuilder = std::function<QWidget*(ExpansionTurns* turns)>;

    struct Params {
        QString title;
        TrailingBuilder trailingBuilder;
        std::function<void(int)> onSelected;
        QList<QWidget*> children; // the options, owned by the tile
        // Tells this tile's entry in the page's bucket from other tiles'.
        QString storageKey = QStringLiteral("AppCustomExpansionTile");
    };

    static constexpr int kDurationMs = 200;

    // Give the parent at construction: the page's bucket is looked up then.
    explicit AppCustomExpansionTile(Params params, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    bool isExpanded() const { return isExpanded_; }
    // Closed: not expanded and the animation at rest at 0.
    bool isClosed() const;
    // The visible share of the options' height, 0 to 1.
    double heightFactor() const;
    QWidget* header() const { return header_; }
    // The options block; hidden while the tile is closed.
    QWidget* options() const { return block_; }
    const QList<AppTap*>& optionTaps() const { return optionTaps_; }
    // The element a tap on the tile lands on: the tile to the accessibility layer.
    AppTap* tap() const { return tap_; }
    // What a tap does now, for the accessibility layer: collapse or expand.
    QString tapHint() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void toggleExpansion();
    void buildChildren();
    int blockHeight() const;

    Params params_;
    bool isExpanded_ = false;
    QVariantAnimation* animationController_;
    double controllerValue_ = 0;
    ExpansionTurns* iconTurns_;
    AppTap* tap_;
    QWidget* content_;
    QWidget* header_;
    AppBlackText* titleText_;
    QWidget* body_;
    QWidget* block_;
    QList<AppTap*> optionTaps_;
};

} // namespace zorv
