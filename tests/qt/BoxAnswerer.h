#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

namespace tindrel::test {

// Clicks OK on every modal message box as soon as it shows, as an operator would, and keeps each
// box's text in order.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                answered.push_back(box->text());
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
        timer_.start(0);
    }
    void stop() { timer_.stop(); }

    std::vector<QString> answered;

private:
    QTimer timer_;
};

} // namespace tindrel::test
