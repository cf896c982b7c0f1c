// Answers modal boxes for a test: every 20 ms it looks at QApplication::activeModalWidget(), records
// the texts of a box it has not answered yet and then acts on it (by default it presses the box's
// default button). Actions queued with expect() are used for the next boxes in turn; when the queue
// is empty the fallback acts.
//
//     ModalWatcher watcher;
//     watcher.expect(ModalWatcher::press(QMessageBox::Ok));
//     window.doSomethingThatRunsABox();
//     ASSERT_EQ(watcher.seen().size(), 1u);
//     EXPECT_EQ(watcher.seen()[0].text, "Cannot find preset folder.  Please re-install.");
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

// What the watcher saw of one modal box.
struct SeenBox {
    QString className;  // the box's class, e.g. "QMessageBox"
    QString objectName;
    QString title;            // window title
    QString text;             // QMessageBox: text(); other boxes: their labels' texts joined by "\n"
    QString informativeText;  // QMessageBox only
    QStringList buttons;      // texts of the buttons, as shown ('&' included)
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool hasParent = false;
};

class ModalWatcher : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(QWidget* box)>;

    // Presses the box's button for a standard button (QMessageBox or a QDialogButtonBox inside).
    static Action press(QMessageBox::StandardButton button);
    // Presses the button whose text, without '&', equals text.
    static Action pressText(const QString& text);
    // QMessageBox: its default button, else its only button, else its escape button; other
    // dialogs: reject().
    static Action pressDefault();
    // QDialog::reject() (close() for a widget that is no dialog).
    static Action reject();
    // Leaves the box alone (it stays open; the watcher does not act on it again).
    static Action leaveOpen();

    explicit ModalWatcher(Action fallback = pressDefault(), QObject* parent = nullptr);
    ~ModalWatcher() override;

    // The action for the next box not answered yet; actions are used in the order given.
    void expect(Action action) { queue_.push_back(std::move(action)); }
    const std::vector<SeenBox>& seen() const { return seen_; }
    // Processes events until count boxes have been seen in all; false after timeoutMs.
    bool waitForBoxes(std::size_t count, int timeoutMs = 30000);

private:
    void poll();

    Action fallback_;
    std::deque<Action> queue_;
    std::vector<SeenBox> seen_;
    QPointer<QWidget> current_;
    QTimer timer_;
};
