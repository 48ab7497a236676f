#include "console/panels/link/tcplinkpanel.h"
#include "platform/controls.h"
#include "console/host/panelhost.h"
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
}

void TcpLinkPanel::Command32_Click()
{
    if (f_.textOf(QStringLiteral("Combo2")) == QLatin1String("TCP CLIENT") && f_.Winsock1) {
        f_.Winsock1->close();
        f_.Winsock1->connectTo(f_.textOf(QStringLiteral("COM_PORT")), f_.textOf(QStringLiteral("Text44")));
    }
    f_.control(QStringLiteral("Command32"))->setEnabled(false);
    f_.control(QStringLiteral("Command33"))->setEnabled(true);
    f_.control(QStringLiteral("COM_PORT"))->setEnabled(false);
    f_.control(QStringLiteral("Text44"))->setEnabled(false);
}

void TcpLinkPanel::Command33_Click()
{
    if (f_.Winsock1)
        f_.Winsock1->close();
    f_.control(QStringLiteral("Command32"))->setEnabled(true);
    f_.control(QStringLiteral("Command33"))->setEnabled(false);
    f_.control(QStringLiteral("COM_PORT"))->setEnabled(true);
    f_.control(QStringLiteral("Text44"))->setEnabled(true);
}

} // namespace koriva
