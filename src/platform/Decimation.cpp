#include "platform/Decimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::charts {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Lowest and highest of p[0, len), NaN skipped (+inf / -inf when none).
void MinMax(const double* p, int64_t len, double& lo, double& hi) {
    double l = kInf, h = -kInf;
    int64_t i = 0;
#if defined(__SSE2__)
    // minpd / maxpd return their second operand when the first is NaN, so a
    // NaN value never reaches the accumulators.
    __m128d l0 = _mm_set1_pd(kInf), l1 = l0, l2 = l0, l3 = l0;
    __m128d h0 = _mm_set1_pd(-kInf), h1 = h0, h2 = h0, h3 = h0;
    for (; i + 8 <= len; i += 8) {
        const __m128d a = _mm_loadu_pd(p + i), b = _mm_loadu_pd(p + i + 2);
        const __m128d c = _mm_loadu_pd(p + i + 4), d = _mm_loadu_pd(p + i + 6);
        l0 = _mm_min_pd(a, l0), l1 = _mm_min_pd(b, l1), l2 = _mm_min_pd(c, l2), l3 = _mm_min_pd(d, l3);
        h0 = _mm_max_pd(a, h0), h1 = _mm_max_pd(b, h1), h2 = _mm_max_pd(c, h2), h3 = _mm_max_pd(d, h3);
    }
    const __m128d lm = _mm_min_pd(_mm_min_pd(l0, l1), _mm_min_pd(l2, l3));
    const __m128d hm = _mm_max_pd(_mm_max_pd(h0, h1), _mm_max_pd(h2, h3));
    double lv[2], hv[2];
    _mm_storeu_pd(lv, lm);
    _mm_storeu_pd(hv, hm);
    l = std::min(lv[0], lv[1]);
    h = std::max(hv[0], hv[1]);
#endif
    for (; i < len; ++i) {
        const double v = p[i];
        l = v < l ? v : l;
        h = v > h ? v : h;
    }
    lo = l;
    hi = h;
}

BlockExtents::Extreme None() { return {kInf, -kInf, -1, -1}; }

// Extremes of a short range by a plain scan; ties keep the first index.
BlockExtents::Extreme Scan(const double* y, int64_t from, int64_t to) {
    BlockExtents::Extreme e = None();
    for (int64_t i = from; i < to; ++i) {
        const double v = y[i];
        if (v != v) continue;
        if (e.lowIndex < 0 || v < e.low) e.low = v, e.lowIndex = i;
        if (e.highIndex < 0 || v > e.high) e.high = v, e.highIndex = i;
    }
    return e;
}

// Merges the extremes of a later range into those of an earlier one.
void Merge(BlockExtents::Extreme& into, const BlockExtents::Extreme& later) {
    if (later.lowIndex >= 0 && (into.lowIndex < 0 || later.low < into.low))
        into.low = later.low, into.lowIndex = later.lowIndex;
    if (later.highIndex >= 0 && (into.highIndex < 0 || later.high > into.high))
        into.high = later.high, into.highIndex = later.highIndex;
}

int64_t FirstIndexOf(const double* y, int64_t from, int64_t to, double value) {
    for (int64_t i = from; i < to; ++i)
        if (y[i] == value) return i;
    return -1;
}

}  // namespace

double AxisMap::Pixel(double v) const {
    const double d = std::floor(Device(v) + 0.5);
    if (d > kFar) return kFar;
    if (d < -kFar) return -kFar;
    return d;  // NaN passes both tests
}

void BlockExtents::Build(const double* y, int64_t n) {
    Reset(n);
    BuildBlocks(y, 0, BlockCount());
}

void BlockExtents::Reset(int64_t n) {
    n_ = std::max<int64_t>(n, 0);
    const auto blocks = static_cast<std::size_t>((n_ + kBlock - 1) / kBlock);
    lows_.resize(blocks);
    highs_.resize(blocks);
}

void BlockExtents::BuildBlocks(const double* y, int64_t firstBlock, int64_t endBlock) {
    for (int64_t b = firstBlock; b < endBlock; ++b) {
        const int64_t start = b * kBlock;
        MinMax(y + start, std::min(kBlock, n_ - start), lows_[static_cast<std::size_t>(b)],
               highs_[static_cast<std::size_t>(b)]);
    }
}

BlockExtents::Extreme BlockExtents::Find(const double* y, int64_t from, int64_t to) const {
    from = std::max<int64_t>(from, 0);
    to = std::min(to, n_);
    if (from >= to) return None();
    const int64_t b0 = (from + kBlock - 1) / kBlock, b1 = to / kBlock;  // whole blocks [b0, b1)
    if (b0 >= b1) return Scan(y, from, to);

    Extreme e = Scan(y, from, b0 * kBlock);
    int64_t lowBlock = -1, highBlock = -1;
    double low = kInf, high = -kInf;
    for (int64_t b = b0; b < b1; ++b) {
        const double l = lows_[static_cast<std::size_t>(b)], h = highs_[static_cast<std::size_t>(b)];
        if (l > h) continue;  // nothing but NaN
        if (lowBlock < 0 || l < low) low = l, lowBlock = b;
        if (highBlock < 0 || h > high) high = h, highBlock = b;
    }
    Extreme blocks = None();
    if (lowBlock >= 0) {
        blocks.low = low;
        blocks.lowIndex = FirstIndexOf(y, lowBlock * kBlock, lowBlock * kBlock + kBlock, low);
        blocks.high = high;
        blocks.highIndex = FirstIndexOf(y, highBlock * kBlock, highBlock * kBlock + kBlock, high);
    }
    Merge(e, blocks);
    Merge(e, Scan(y, b1 * kBlock, to));
    return e;
}

void VisibleRange(const double* x, int64_t n, const AxisMap& xmap, double colLo, double colHi, int64_t& from,
                  int64_t& to) {
    // Pixel() is monotone in x, so every end is found by bisection.
    auto firstAtOrRightOf = [&](const double* begin, const double* end, double column) {
        return std::partition_point(begin, end, [&](double v) { return xmap.Pixel(v) < column; });
    };
    auto firstRightOf = [&](const double* begin, const double* end, double column) {
        return std::partition_point(begin, end, [&](double v) { return !(xmap.Pixel(v) > column); });
    };
    const double* end = x + n;
    const double* lo = firstAtOrRightOf(x, end, colLo);
    const double* hi = firstRightOf(lo, end, colHi);
    // Take in the whole column on either side: the lines into the view then
    // start and end as they would with every point drawn.
    if (lo > x) lo = firstAtOrRightOf(x, lo, xmap.Pixel(lo[-1]));
    if (hi < end) hi = firstRightOf(hi, end, xmap.Pixel(*hi));
    from = lo - x;
    to = hi - x;
}

void BuildColumns(const double* x, const double* y, int64_t from, int64_t to, const AxisMap& xmap,
                  const BlockExtents& blocks, std::vector<Column>& out) {
    out.clear();
    if (from >= to) return;
    double span = std::abs(xmap.Pixel(x[to - 1]) - xmap.Pixel(x[from])) + 1;
    if (!(span >= 1)) span = 1;  // an end at NaN: only a guess is at stake
    const int64_t guess = std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(to - from) / span));
    out.reserve(static_cast<std::size_t>(std::min<double>(span, static_cast<double>(to - from))) + 2);

    int64_t i = from;
    while (i < to) {
        const double c = xmap.Pixel(x[i]);
        // End of the column: gallop from the expected width, then bisect.
        int64_t lo = i, hi = i + 1;
        if (hi < to && !(xmap.Pixel(x[hi]) > c)) {
            lo = hi;
            int64_t stride = guess;
            for (;;) {
                hi = lo + stride;
                if (hi >= to) {
                    hi = to;
                    break;
                }
                if (xmap.Pixel(x[hi]) > c) break;
                lo = hi;
                stride *= 2;
            }
            while (hi - lo > 1) {
                const int64_t mid = lo + (hi - lo) / 2;
                if (xmap.Pixel(x[mid]) > c)
                    hi = mid;
                else
                    lo = mid;
            }
        }
        const int64_t j = hi;  // column holds [i, j)
        const BlockExtents::Extreme e = blocks.Find(y, i, j);
        Column col;
        col.pixel = c;
        col.begin = i;
        col.end = j;
        col.low = e.low;
        col.high = e.high;
        col.lowFirst = e.lowIndex <= e.highIndex;
        col.empty = e.lowIndex < 0 || e.highIndex < 0 || c != c;
        out.push_back(col);
        i = j;
    }
}

void ColumnsToPolyline(const std::vector<Column>& columns, const double* y, const BlockExtents& blocks,
                       const AxisMap& ymap, bool allPoints, std::vector<QPointF>& out) {
    out.clear();
    out.reserve(columns.size() * (allPoints ? 6 : 2));
    auto add = [&](double px, double py) {
        if (py != py) return;
        if (!out.empty() && out.back().x() == px && out.back().y() == py) return;
        out.emplace_back(px, py);
    };
    auto addInOrder = [&](double px, const BlockExtents::Extreme& e) {
        if (e.lowIndex < 0 || e.highIndex < 0) return;
        const bool lowFirst = e.lowIndex <= e.highIndex;
        add(px, ymap.Pixel(lowFirst ? e.low : e.high));
        add(px, ymap.Pixel(lowFirst ? e.high : e.low));
    };
    for (const Column& col : columns) {
        if (col.empty) continue;
        if (!allPoints) {
            // Start at the end nearer to where the trace comes from: the join
            // stays short, the column's line is the same.
            const double low = ymap.Pixel(col.low), high = ymap.Pixel(col.high);
            bool lowFirst = col.lowFirst;
            if (!out.empty()) lowFirst = std::abs(out.back().y() - low) <= std::abs(out.back().y() - high);
            add(col.pixel, lowFirst ? low : high);
            add(col.pixel, lowFirst ? high : low);
            continue;
        }
        // The first run of points on the first point's pixel ends before
        // index next; the last run on the last point's pixel starts after
        // index previous. NaN belongs to whatever run it is in.
        const double first = ymap.Pixel(y[col.begin]);
        const double last = ymap.Pixel(y[col.end - 1]);
        int64_t next = col.begin + 1;
        while (next < col.end) {
            const double py = ymap.Pixel(y[next]);
            if (py == py && py != first) break;
            ++next;
        }
        int64_t previous = col.end - 2;
        while (previous >= col.begin) {
            const double py = ymap.Pixel(y[previous]);
            if (py == py && py != last) break;
            --previous;
        }
        add(col.pixel, first);
        if (next <= previous) {  // the trace leaves the first pixel before it settles on the last
            add(col.pixel, ymap.Pixel(y[next]));
            if (next + 1 < previous) addInOrder(col.pixel, blocks.Find(y, next + 1, previous));
            add(col.pixel, ymap.Pixel(y[previous]));
        }
        add(col.pixel, last);
    }
    if (!allPoints || out.empty()) return;
    // A polyline that starts or ends with a repeated point loses the cap of
    // its first or last real segment: keep such a repeat.
    const Column& head = columns.front();
    if (!head.empty && head.end - head.begin >= 2 && ymap.Pixel(y[head.begin]) == ymap.Pixel(y[head.begin + 1]))
        out.insert(out.begin(), out.front());
    const Column& tail = columns.back();
    if (!tail.empty && tail.end - tail.begin >= 2 && ymap.Pixel(y[tail.end - 1]) == ymap.Pixel(y[tail.end - 2]))
        out.push_back(out.back());
}

bool TraceReduction::Stale(const TraceValues& values) const {
    return !built_ || values_.n != values.n || values_.x != values.x || values_.y != values.y;
}

void TraceReduction::Begin(const TraceValues& values) {
    values_ = values;
    built_ = true;
    blocks_.Reset(values.n);
    columnsValid_ = false;
    polylineValid_ = false;
}

void TraceReduction::Finish() { extent_ = blocks_.Find(values_.y, 0, values_.n); }

void TraceReduction::Update(const TraceValues& values) {
    if (!Stale(values)) return;
    Begin(values);
    BuildBlocks(0, BlockCount());
    Finish();
}

bool TraceReduction::ViewStale(const AxisMap& xmap, const AxisMap& ymap, double colLo, double colHi,
                               bool allPoints) const {
    return !columnsValid_ || !(xmap_ == xmap) || colLo_ != colLo || colHi_ != colHi || !polylineValid_ ||
           !(ymap_ == ymap) || allPoints_ != allPoints;
}

const std::vector<QPointF>& TraceReduction::Polyline(const AxisMap& xmap, const AxisMap& ymap, double colLo,
                                                     double colHi, bool allPoints) {
    if (!columnsValid_ || !(xmap_ == xmap) || colLo_ != colLo || colHi_ != colHi) {
        int64_t from = 0, to = 0;
        if (values_.n > 0) VisibleRange(values_.x, values_.n, xmap, colLo, colHi, from, to);
        BuildColumns(values_.x, values_.y, from, to, xmap, blocks_, columns_);
        xmap_ = xmap;
        colLo_ = colLo;
        colHi_ = colHi;
        columnsValid_ = true;
        polylineValid_ = false;
    }
    if (!polylineValid_ || !(ymap_ == ymap) || allPoints_ != allPoints) {
        ColumnsToPolyline(columns_, values_.y, blocks_, ymap, allPoints, polyline_);
        ymap_ = ymap;
        allPoints_ = allPoints;
        polylineValid_ = true;
    }
    return polyline_;
}

}  // namespace platform::charts
