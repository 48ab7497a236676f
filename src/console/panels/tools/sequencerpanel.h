#pragma once
// Frame6: the command sequencer (List1 replayed line by line from Timer2)
// and the command-list file buttons.
#include <QObject>

class QWidget;
class QListWidget;
class QCheckBox;
class QLineEdit;
class QLabel;
class QMenu;
class QAction;
class QPushButton;

namespace koriva {

class PanelHost;

class SequencerPanel : public QObject {
    Q_OBJECT
public:
    SequencerPanel(PanelHost& f, QWidget* area);

    void Check1_Click();    // start (ticked) or stop (unticked)
    void Timer2_Timer();    // one tick
    // Mouse button 2 (right) opens MenuCMD at the click position (list coordinates).
    void List1_MouseDown(int button, int shift, int x, int y);
    void DelectList_Click();   // "删除": the selected line
    void DelectAll_Click();    // "清空": every line
    void Command54_Click();    // "打开文件"
    void Command55_Click();    // "命令另存为"

    QListWidget* List1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text22 = nullptr;
    QLabel* Label59 = nullptr;
    QMenu* MenuCMD = nullptr;
    QAction* DelectList = nullptr;
    QAction* DelectAll = nullptr;
    QPushButton* Command54 = nullptr;
    QPushButton* Command55 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelHost& f_;
    bool inTick_ = false;
};

} // namespace koriva
