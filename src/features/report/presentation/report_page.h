#pragma once

#include "features/report/presentation/bloc/report_bloc.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace zorv {

class AppBarIconButton;
class AppButton;
class AppTap;
class ShiftContent;

// The report page for an X or a Z report (both show the same figures and controls): the app
// bar with the way back to the access screen, the bordered panel with the report buttons and
// the shift's figures, and the sell screen's status bar. The figures are computed once, when
// the page is made. Its end drawer, the shared drawer with no entries, comes in with a drag
// from the page's right edge, as an end drawer does.
class ReportPage : public QWidget {
    Q_OBJECT

public:
    explicit ReportPage(ReportType type, QWidget* parent = nullptr);
    ~ReportPage() override;

    ReportBloc& bloc() const { return *bloc_; }
    ShiftContent* content() const { return content_; }
    AppTap* backToButton() const { return backTo_; }
    AppButton* closeShiftButton() const { return closeShift_; }
    AppButton* cashButton() const { return cash_; }
    AppBarIconButton* printerButton() const { return printer_; }
    AppBarIconButton* lockButton() const { return lock_; }
    // The strip along the right edge that a leftward drag opens the drawer from.
    QWidget* drawerEdge() const { return edge_; }
    void openDrawer();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render(const ReportState& state);
    QWidget* makeAppBar();

    std::shared_ptr<ReportBloc> bloc_;
    QVBoxLayout* panel_;
    ShiftContent* content_ = nullptr;
    AppTap* backTo_ = nullptr;
    AppButton* closeShift_ = nullptr;
    AppButton* cash_ = nullptr;
    AppBarIconButton* printer_ = nullptr;
    AppBarIconButton* lock_ = nullptr;
    QWidget* edge_ = nullptr;
};

} // namespace zorv
