// TListBox: a list of text lines, one per row, every row of one height,
// in the order added. The list keeps its lines itself and paints only the
// rows in view, so adding a line costs the same at the hundred-thousandth
// line as at the first, whether the window is shown or hidden.
#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

namespace platform {

class TListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    TListBox(QWidget *parent, const char *name, QRect place);

    int count() const { return static_cast<int>(lines_.size()); }
    const QStringList &lines() const { return lines_; }
    const QString &line(int index) const { return lines_.at(index); }

    // Appends after the last line.
    void addItem(const QString &line);
    void addItems(const QStringList &lines);
    void clear();

    // The highlighted row, -1 for none; the user moves it with the mouse
    // and the arrow keys.
    int currentRow() const { return current_; }
    void setCurrentRow(int row);

    // The height of one row in pixels.
    int rowHeight() const;
    // The row under a point of the viewport, -1 below the last line.
    int rowAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int firstShownRow() const;
    int rowsInView() const;
    QRect rowRect(int row) const;
    void updateRow(int row);
    void updateScrollRanges();
    void widenFor(const QString &line);
    void ensureShown(int row);

    QStringList lines_;
    int widest_ = 0;
    int current_ = -1;
};

}  // namespace platform
