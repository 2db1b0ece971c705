#pragma once

// Design-scaled gaps and flexible spaces for rows and columns.

#include <QWidget>

namespace zorv {

// An empty box H(n) wide.
class HSizedBox : public QWidget {
    Q_OBJECT
public:
    explicit HSizedBox(int n, QWidget* parent = nullptr);
    int units() const { return n_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int n_;
};

// An empty box V(n) high.
class VSizedBox : public QWidget {
    Q_OBJECT
public:
    explicit VSizedBox(int n, QWidget* parent = nullptr);
    int units() const { return n_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int n_;
};

// A flexible empty space taking `flex` shares of the room left in its row or
// column.
class AppFlex : public QWidget {
    Q_OBJECT
public:
    explicit AppFlex(int flex = 1, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 0}; }
};

} // namespace zorv
