#include "console/panels/link/tcplinkpanel.h"
#include "platform/controls.h"
#include "console/host/panelhost.h"
#include "platform/dialogs.h"
#include "platform/tcplink.h"
#include <QGridLayout>

namespace koriva {

TcpLinkPanel::TcpLinkPanel(PanelHost& f, QGroupBox* frame) : LinkPanel(f)
{
    auto* g = new QGridLayout(frame);
    g->addWidget(MakeLabel(frame, "Label8", QStringLiteral("本地SOCKET类型")), 0, 0);
    auto* combo2 = MakeCombo(frame, "Combo2", {QStringLiteral("TCP SERVER"), QStringLiteral("TCP CLIENT")},
        QStringLiteral("TCP CLIENT"), false, 10);
    combo2->setEnabled(false);
    g->addWidget(combo2, 0, 1);
    g->addWidget(MakeLabel(frame, "Label9", QStringLiteral("目标IP地址")), 1, 0);
    g->addWidget(MakeText(frame, "COM_PORT", QStringLiteral("192.168.0.10"), 12), 1, 1);
    g->addWidget(MakeLabel(frame, "Label10", QStringLiteral("端口")), 2, 0);
    g->addWidget(MakeText(frame, "Text44", QStringLiteral("5000"), 6), 2, 1);
    auto* connectBtn = MakeButton(frame, "Command32", QStringLiteral("连接"));
    auto* closeBtn = MakeButton(frame, "Command33", QStringLiteral("关闭"));
    closeBtn->setEnabled(false);
    g->addWidget(connectBtn, 0, 2);
    g->addWidget(closeBtn, 1, 2);
    connect(connectBtn, &QPushButton::clicked, this, [this] { Command32_Click(); });
    connect(closeBtn, &QPushButton::clicked, this, [this] { Command33_Click(); });
    if (f_.Winsock1)
        f_.Winsock1->onError = [this](const QString& reason) { Winsock1_Error(reason); };
}

void TcpLinkPanel::Command32_Click()
{
    bool attempted = true;
    if (f_.textOf(QStringLiteral("Combo2")) == QLatin1String("TCP CLIENT") && f_.Winsock1) {
        f_.Winsock1->close();
        attempted = f_.Winsock1->connectTo(f_.textOf(QStringLiteral("COM_PORT")), f_.textOf(QStringLiteral("Text44")));
    }
    showConnecting(true);
    // A port text or host that allows no attempt fails at once.
    if (!attempted)
        Winsock1_Error(f_.Winsock1->lastError());
}

void TcpLinkPanel::Command33_Click()
{
    if (f_.Winsock1)
        f_.Winsock1->close();
    showConnecting(false);
}

void TcpLinkPanel::Winsock1_Error(const QString& reason)
{
    // Left in the connecting state, the panel would log and count requests
    // that go nowhere; the user tries again from the closed state.
    Command33_Click();
    f_.dialogs().message(QStringLiteral("网络连接失败！\n") + reason, f_.edition().caption, MsgButtons::Ok);
}

} // namespace koriva
