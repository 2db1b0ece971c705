#pragma once

// The pieces that the PIN pad and the starting-cash keypad share: the key grid, its key, the
// white box and the light panel every level view stands in.

#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace zorv {

// A white box with its child centred (corner radius 4 unless given).
class AccessButtonBg : public QWidget {
    Q_OBJECT

public:
    explicit AccessButtonBg(QWidget* child, std::optional<int> height = std::nullopt,
                            std::optional<double> radius = std::nullopt,
                            QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
    double radius_;
};

// One key: a white box (radius 10) with its label in bold: a vector icon for a label ending in
// ".svg", a picture for ".png", "C" in grey, anything else in black. A tap calls back with the
// label. Named "key_<label>" (icons by their file's base name) for tests and the accessibility
// layer.
class LockNumberButton : public AppTap {
    Q_OBJECT

public:
    LockNumberButton(const QString& label, std::function<void(const QString&)> onTap,
                     QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    // The object name of the key with that label.
    static QString nameFor(const QString& label);

private:
    QString label_;
};

// A grid of three columns with one key per label in list order; it does not scroll.
class AccessKeyboard : public QWidget {
    Q_OBJECT

public:
    AccessKeyboard(const QStringList& labels, std::function<void(const QString&)> onKey,
                   QWidget* parent = nullptr);

    LockNumberButton* key(const QString& label) const;
};

// The light panel of fixed width in which every view of the access screen stands.
class LevelBgWidget : public QWidget {
    Q_OBJECT

public:
    explicit LevelBgWidget(QWidget* child, std::optional<QMargins> insets = std::nullopt,
                           std::optional<int> height = std::nullopt, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
};

} // namespace zorv
