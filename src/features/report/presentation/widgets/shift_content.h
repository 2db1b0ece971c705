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

// The seventeen rows of the shift's figures, in the report's fixed order.
class ShiftContent : public QWidget {
    Q_OBJECT

public:
    explicit ShiftContent(const ReportState& state, QWidget* parent = nullptr);

    // Row 1 to 17 as numbered on the report.
    TextInRow* row(int number) const { return rows_.at(number - 1); }

private:
    std::vector<TextInRow*> rows_;
};

} // namespace zorv
