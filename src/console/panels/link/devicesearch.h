#pragma once
// The device search: tries every rate of the drive's speed table on the
// serial port, one step per tick of Timer3, and reports the last rate at
// which anything was received.
#include <QObject>
#include <QString>

namespace koriva {

class PanelHost;
class WindowTexts;

// Settings text of a search step 1..13 ("300,n,8,1" .. "128000,n,8,1");
// "" for any other step.
QString SearchStepSettings(int step);
// The report for the step that last answered; the text for no answer when
// `foundStep` is not 1..13.
QString SearchReportText(int foundStep, const WindowTexts& texts);

class DeviceSearch : public QObject {
    Q_OBJECT
public:
    static constexpr int kLastStep = 13;

    // Takes over the ticks of f.Timer3.
    DeviceSearch(PanelHost& f, QWidget* area);

    // One step: credits bytes received since the previous step to it, then
    // either ends the search (after step 13) or reopens the port at the next
    // rate and sends the address query as the probe.
    void Timer3_Timer();

private:
    PanelHost& f_;
    bool inStep_ = false;
    bool refusalTold_ = false;   // this search's probe was refused with a notice
};

} // namespace koriva
