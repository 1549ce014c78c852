// CCurveEdit: the curve editor control of the effect settings dialogs.
//
// It shows a polyline through its points over a value range and lets the
// user drag a point: each point stands for one key of a record, and every
// move is reported with the point's index, so the dialog writes the new
// values into that key.  A point's x stays between its neighbours' and both
// coordinates stay inside the range.
#pragma once
#include <QPointF>
#include <QWidget>
#include <functional>
#include <vector>

#include "sdk/types.h"

class QL_API CCurveEdit : public QWidget {
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(int index, double x, double y)>;
    // Pixels around a point that still pick it.
    static constexpr int kPickRadius = 5;

    explicit CCurveEdit(QWidget* parent = nullptr);
    ~CCurveEdit() override;

    // The shown range; points outside it are clamped when set.
    void SetRange(double xMin, double xMax, double yMin, double yMax);
    // Replaces the points (ordered by x).
    void SetPoints(const std::vector<QPointF>& points);
    const std::vector<QPointF>& Points() const { return points_; }
    // Called after each move of a point, with its new values.
    void SetChangeHandler(ChangeHandler handler) { onChange_ = std::move(handler); }

    // Moves a point (clamped as above) and reports it; false for a bad index.
    bool MovePoint(int index, double x, double y);
    // The point within kPickRadius pixels of `pixel`, nearest first; -1 none.
    int PointAt(QPointF pixel) const;
    // Value <-> pixel within the control (y grows upwards).
    QPointF ToPixel(QPointF value) const;
    QPointF FromPixel(QPointF pixel) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF Clamped(int index, QPointF value) const;

    double xMin_ = 0, xMax_ = 1, yMin_ = 0, yMax_ = 1;
    std::vector<QPointF> points_;
    ChangeHandler onChange_;
    int dragged_ = -1;
};
