#pragma once

#include "features/report/presentation/bloc/report_bloc.h"

#include <QWidget>

#include <vector>

namespace zorv {

class AppBaseText;

// One figure row: its label at the left, its value at the right (a heading has no value).
class TextInRow : public QWidget {
    Q_OBJECT

public:
    TextInRow(const QString& label, const QString& value, bool heading = false,
        QWidget* parent = nullptr);
    void setTexts(const QString& label, const QString& value);
    QString label() const;
    QString value() const;

private:
    AppBaseText* label_;
    AppBaseText* value_;
};

// The full-width line in the primary colour between the groups of rows.
class ReportDivider : public QWidget {
    Q_OBJECT

public:
    explicit ReportDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The seventeen rows of the shift's figures, in the report's fixed order, amounts to the
// hundredth where they have hundredths. The rows are made once; their texts follow the figures
// and the language.
class ShiftContent : public QWidget {
    Q_OBJECT

public:
    explicit ShiftContent(const ReportState& state, QWidget* parent = nullptr);

    void setFigures(const ReportState& state);
    // Row 1 to 17 as numbered on the report.
    TextInRow* row(int number) const { return rows_.at(number - 1); }

private:
    void render(const ReportState& state);

    ReportState state_;
    std::vector<TextInRow*> rows_;
};

} // namespace zorv
