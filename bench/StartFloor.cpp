// The floor a start is measured against (bench/startup): a bare Qt Widgets program whose window
// holds a quote table of 20 rows of Chinese text, as the terminal's start page does, and nothing
// else. Once its first picture is on the screen it writes "painted=1" to the file named by
// ORVEX_STATE_FILE, put in place by a rename as the terminal's state file is, so the bench times
// both from exec to a line of that file.
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRows = 20;

const QStringList& headers()
{
    static const QStringList names{"代码", "名称", "涨幅%", "现价", "涨跌", "买价", "卖价",
                                   "总量", "现量", "涨速%", "换手%", "今开", "最高", "最低"};
    return names;
}

const QStringList& names()
{
    static const QStringList list{"平安银行", "万科地产", "国农科技", "世纪星源", "深振业Ａ",
                                  "全新好", "神州高铁", "中国宝安", "美丽生态", "深物业Ａ",
                                  "南玻Ａ", "沙河股份", "深康佳Ａ", "中集集团", "深中华Ａ",
                                  "神州数码", "华联控股", "深南电Ａ", "富奥股份", "深纺织Ａ"};
    return list;
}

// Writes the stamp after the paint that showed the table has been flushed to the screen: a
// zero timer posted from inside the paint runs once that paint and its flush are done.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QByteArray path) : m_path(std::move(path)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] { writeStamp(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void writeStamp()
    {
        const QByteArray temp = m_path + ".tmp";
        QFile file(QString::fromLocal8Bit(temp));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("painted=1\n") < 0) {
            std::fprintf(stderr, "start-floor: can't write %s\n", temp.constData());
            return;
        }
        file.close();
        if (std::rename(temp.constData(), m_path.constData()) != 0)
            std::fprintf(stderr, "start-floor: can't rename to %s\n", m_path.constData());
    }

    QByteArray m_path;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const char* path = std::getenv("ORVEX_STATE_FILE");

    QTableWidget table(kRows, int(headers().size()));
    table.setWindowTitle("行情报价");
    table.setHorizontalHeaderLabels(headers());
    for (int row = 0; row < kRows; ++row) {
        const double price = 5.0 + row * 1.37;
        const double change = ((row * 7) % 11 - 5) * 0.01;
        const QStringList cells{
            QString("%1").arg(row + 1, 6, 10, QChar('0')),
            names()[row],
            QString::number(change * 100, 'f', 2),
            QString::number(price, 'f', 2),
            QString::number(price * change, 'f', 2),
            QString::number(price - 0.01, 'f', 2),
            QString::number(price + 0.01, 'f', 2),
            QString("%1万").arg(12 + row * 3),
            QString::number(100 + row * 17),
            QString::number(0.05 * row, 'f', 2),
            QString::number(0.3 + 0.11 * row, 'f', 2),
            QString::number(price * 0.99, 'f', 2),
            QString::number(price * 1.02, 'f', 2),
            QString::number(price * 0.97, 'f', 2)};
        for (int column = 0; column < cells.size(); ++column)
            table.setItem(row, column, new QTableWidgetItem(cells[column]));
    }

    FirstPaint firstPaint(path && *path ? QByteArray(path) : QByteArray());
    if (path && *path) table.viewport()->installEventFilter(&firstPaint);
    table.setGeometry(table.screen()->availableGeometry());
    table.show();
    return app.exec();
}
