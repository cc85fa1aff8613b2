#pragma once
// Reduction of a long trace with ascending X to what the pixel columns of a
// plot can show. The values are read in place; nothing is copied.
#include <cstdint>
#include <vector>

#include <QPointF>

namespace platform::charts {

// Data value to device coordinate along one axis. Points are drawn at whole
// pixels: then every point of a pixel column lies on one vertical line, and the
// first, lowest, highest and last point of the column draw exactly what all of
// them draw.
struct AxisMap {
    double dataMin = 0;  // data value drawn at origin
    double origin = 0;   // device coordinate of dataMin
    double scale = 1;    // device units per data unit (negative for a vertical axis)

    double Device(double v) const { return origin + (v - dataMin) * scale; }
    // The whole pixel of v. NaN stays NaN; far-off values are pulled in to
    // +-kFar so that integer maths on them stays safe.
    double Pixel(double v) const;
    // The data value at device coordinate d.
    double Value(double d) const { return dataMin + (d - origin) / scale; }
    bool operator==(const AxisMap&) const = default;

    static constexpr double kFar = 1.0e8;
};

// Lowest and highest value of each block of kBlock consecutive values, so that
// the extremes of any index range cost a look at its blocks and a scan of its
// two ragged ends. NaN is skipped; a block of NaN only has low > high.
class BlockExtents {
public:
    static constexpr int64_t kBlock = 64;

    void Build(const double* y, int64_t n);
    // Build in parts, e.g. on several threads: Reset, then BuildBlocks over
    // every block range.
    void Reset(int64_t n);
    void BuildBlocks(const double* y, int64_t firstBlock, int64_t endBlock);
    int64_t BlockCount() const { return static_cast<int64_t>(lows_.size()); }
    void Clear() { lows_.clear(); highs_.clear(); n_ = 0; }
    int64_t Size() const { return n_; }

    struct Extreme {
        double low, high;
        int64_t lowIndex = -1, highIndex = -1;  // first index holding each; -1 when none
    };
    // Extremes of y[from, to) (y is the array the blocks were built from).
    Extreme Find(const double* y, int64_t from, int64_t to) const;

private:
    std::vector<double> lows_, highs_;
    int64_t n_ = 0;
};

// One pixel column of a trace: the index range of its points and their
// lowest and highest value.
struct Column {
    double pixel;         // device x of the column
    int64_t begin, end;   // the points [begin, end)
    double low, high;
    bool lowFirst;  // the lowest point comes before the highest
    bool empty;     // nothing but NaN in the column
};

// The index range [from, to) of ascending x[0, n) that falls into device
// columns colLo .. colHi, widened by the column on either side so that the
// lines to the neighbours outside are drawn too.
void VisibleRange(const double* x, int64_t n, const AxisMap& xmap, double colLo, double colHi, int64_t& from,
                  int64_t& to);

// Splits [from, to) into pixel columns and summarises each.
void BuildColumns(const double* x, const double* y, int64_t from, int64_t to, const AxisMap& xmap,
                  const BlockExtents& blocks, std::vector<Column>& out);

// The points to draw as one polyline. Without allPoints: the lowest and the
// highest point of each column, the one nearer to the previous column first
// (the first column in the order in which they occur). With
// allPoints: the picture of every point. Qt's aliased stroker carries state
// from one segment into the next (caps at reversals, dropout control), so a
// column gives, in pixels: its first point, the first pixel its trace moves
// to, the lowest and highest pixel it reaches between its first and its last
// run of equal pixels, the last pixel it comes from, and its last point. Then
// the lines into and out of each column are drawn exactly as the full
// polyline draws them, and within the column both cover the same pixels.
void ColumnsToPolyline(const std::vector<Column>& columns, const double* y, const BlockExtents& blocks,
                       const AxisMap& ymap, bool allPoints, std::vector<QPointF>& out);

// The values of a trace: x ascending, y, and how many of them there are.
struct TraceValues {
    const double* x = nullptr;
    const double* y = nullptr;
    int64_t n = 0;
};

// What a trace keeps of its values between repaints: the extremes of its
// blocks, its pixel columns for one horizontal view and its polyline for one
// vertical view. Each part is worked out again only when what it depends on
// changed.
class TraceReduction {
public:
    // True unless the blocks were built from these very values.
    bool Stale(const TraceValues& values) const;
    // Takes up the values. The blocks are then built by BuildBlocks over
    // every block range (in parts on several threads, if wanted), then Finish.
    void Begin(const TraceValues& values);
    int64_t BlockCount() const { return blocks_.BlockCount(); }
    void BuildBlocks(int64_t firstBlock, int64_t endBlock) { blocks_.BuildBlocks(values_.y, firstBlock, endBlock); }
    void Finish();
    // Begin, BuildBlocks and Finish in one go, when the values are stale.
    void Update(const TraceValues& values);
    // Forgets the values, e.g. when they changed in place.
    void Invalidate() { built_ = false; }

    // The extremes of all the values; valid after Finish.
    const BlockExtents::Extreme& Extent() const { return extent_; }

    // True when Polyline has work to do for this view.
    bool ViewStale(const AxisMap& xmap, const AxisMap& ymap, double colLo, double colHi, bool allPoints) const;
    // The points to draw for device columns colLo .. colHi (see
    // ColumnsToPolyline), from the values last taken up.
    const std::vector<QPointF>& Polyline(const AxisMap& xmap, const AxisMap& ymap, double colLo, double colHi,
                                         bool allPoints);

private:
    TraceValues values_;
    bool built_ = false;
    BlockExtents blocks_;
    BlockExtents::Extreme extent_{};

    bool columnsValid_ = false;
    AxisMap xmap_;
    double colLo_ = 0, colHi_ = 0;
    std::vector<Column> columns_;

    bool polylineValid_ = false;
    AxisMap ymap_;
    bool allPoints_ = false;
    std::vector<QPointF> polyline_;
};

}  // namespace platform::charts
