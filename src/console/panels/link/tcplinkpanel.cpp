#include "console/panels/link/tcplinkpanel.h"
#include "platform/controls.h"
#include "console/host/panelhost.h"
#include "platform/dialogs.h"
#include "platform/tcplink.h"
#include <QGridLayout>

namespace koriva {

namespace {
const QString kClient = QStringLiteral("TCP CLIENT");
const QString kServer = QStringLiteral("TCP SERVER");
} // namespace

TcpLinkPanel::TcpLinkPanel(PanelHost& f, QGroupBox* frame) : LinkPanel(f)
{
    auto* g = new QGridLayout(frame);
    g->setHorizontalSpacing(4);
    g->addWidget(MakeLabel(frame, "Label8", f_.caption("Label8")), 0, 0);
    // The link type is fixed to the client unless the edition can listen.
    const bool server = f_.edition().serverMode;
    auto* combo2 = MakeCombo(frame, "Combo2", {kServer, kClient}, kClient, server, 9);
    combo2->setEnabled(server);
    g->addWidget(combo2, 0, 1);
    g->addWidget(MakeLabel(frame, "Label9", f_.caption("Label9")), 1, 0);
    g->addWidget(MakeText(frame, "COM_PORT", f_.caption("COM_PORT"), 12), 1, 1);
    g->addWidget(MakeLabel(frame, "Label10", f_.caption("Label10")), 2, 0);
    g->addWidget(MakeText(frame, "Text44", f_.caption("Text44"), 6), 2, 1);
    auto* connectBtn = MakeButton(frame, "Command32", f_.caption("Command32"));
    auto* closeBtn = MakeButton(frame, "Command33", f_.caption("Command33"));
    closeBtn->setEnabled(f_.edition().closeEnabledAtStart);
    g->addWidget(connectBtn, 0, 2);
    g->addWidget(closeBtn, 1, 2);
    connect(connectBtn, &QPushButton::clicked, this, [this] { Command32_Click(); });
    connect(closeBtn, &QPushButton::clicked, this, [this] { Command33_Click(); });
    if (f_.Winsock1)
        f_.Winsock1->onError = [this](const QString& reason) { Winsock1_Error(reason); };
}

void TcpLinkPanel::Command32_Click()
{
    if (!f_.Winsock1)
        return;
    const QString type = f_.textOf(QStringLiteral("Combo2"));
    const QString host = f_.textOf(QStringLiteral("COM_PORT"));
    const QString port = f_.textOf(QStringLiteral("Text44"));
    bool started = false;
    Msg failure = Msg::ConnectFailed;
    if (type == kClient) {
        f_.Winsock1->close();
        started = f_.Winsock1->connectTo(host, port);
    } else if (type == kServer) {
        // Only the host of COM_PORT may connect; anyone else is closed at once.
        started = f_.Winsock1->listenFor(host, port);
        failure = Msg::ListenFailed;
    } else {
        f_.dialogs().message(f_.message(Msg::LinkTypeUnknown), f_.edition().caption, MsgButtons::Ok);
        return;
    }
    showConnecting(true);
    // A host or port that allows no attempt, or a port that cannot be
    // listened on, fails at once.
    if (!started)
        failed(failure, f_.Winsock1->refusalText(f_.message(Msg::TcpPortNotANumber)));
}

void TcpLinkPanel::Command33_Click()
{
    if (f_.Winsock1)
        f_.Winsock1->close();
    showConnecting(false);
}

void TcpLinkPanel::Winsock1_Error(const QString& reason)
{
    failed(Msg::ConnectFailed, reason);
}

void TcpLinkPanel::failed(Msg message, const QString& reason)
{
    // Left in the connecting state, the panel would log and count requests
    // that go nowhere; the user tries again from the closed state.
    Command33_Click();
    f_.dialogs().message(f_.message(message).arg(reason), f_.edition().caption, MsgButtons::Ok);
}

} // namespace koriva
