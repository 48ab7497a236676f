#include "console/panels/link/devicesearch.h"
#include "common/typednumber.h"
#include "protocol/commandset.h"
#include "platform/commport.h"
#include "console/host/panelhost.h"
#include "platform/dialogs.h"
#include "platform/oldtimer.h"
#include "platform/serialcontrol.h"

namespace koriva {

QString SearchStepSettings(int step)
{
    const int rate = BaudRateOfCode(step);
    return rate > 0 ? QString::number(rate) + QStringLiteral(",n,8,1") : QString();
}

QString SearchReportText(int foundStep, const WindowTexts& texts)
{
    const int rate = BaudRateOfCode(foundStep);
    if (rate <= 0)
        return texts.message(Msg::SearchNone);
    return texts.message(Msg::SearchFound).arg(rate);
}

DeviceSearch::DeviceSearch(PanelHost& f, QWidget* area) : QObject(area), f_(f)
{
    if (f_.Timer3)
        f_.Timer3->onTimer = [this] { Timer3_Timer(); };
}

void DeviceSearch::Timer3_Timer()
{
    // A step that waits on a message box (a probe the PLC mapping refused)
    // lets the timer fire inside it; that tick is passed over.
    if (inStep_)
        return;
    inStep_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{inStep_};

    // Whatever arrived since the previous step answers the rate tried there.
    if (f_.ReplySeen)
        f_.ScanFound = f_.ScanStep;

    // After the last rate (or from a step that is no step of the table) the
    // search ends with the port closed and the panel in its closed state.
    if (f_.ScanStep >= kLastStep || f_.ScanStep < 0) {
        f_.Timer3->setEnabled(false);
        f_.ScanStep = 0;
        f_.RunButton(QStringLiteral("Command33"));
        f_.dialogs().message(SearchReportText(f_.ScanFound, f_.texts()), f_.message(Msg::SearchTitle), MsgButtons::Ok);
        return;
    }

    if (f_.ScanStep == 0)
        refusalTold_ = false;   // a new search
    f_.ScanStep = int16_t(f_.ScanStep + 1);
    f_.ReplySeen = 0;
    const QString settings = SearchStepSettings(f_.ScanStep);
    f_.MSComm1->close();
    const int16_t port = ToInt16(ReadTypedNumber(f_.textOf(QStringLiteral("COM_PORT")))).value_or(int16_t(0));
    // A rate the port refuses leaves it closed: the probe is then dropped by
    // the send path and the step simply hears nothing.
    OpenCommPort(*f_.MSComm1, port, settings);
    // A probe the send path refuses (a PLC mode that cannot render it) is
    // told of once a search; the later steps pass over it in silence.
    f_.ButtonRefusal = refusalTold_ ? Refusal::Silent : Refusal::Notice;
    if (!f_.RunButton(QStringLiteral("Command13")))
        refusalTold_ = true;
    f_.ButtonRefusal = Refusal::Notice;
}

} // namespace koriva
