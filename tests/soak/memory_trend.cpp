#include "memory_trend.h"

#include <algorithm>
#include <cmath>

namespace orvexa::soak {

namespace {

constexpr double judged_work = 1000;
constexpr int judged_samples = 4;
constexpr double rising_floor_per_1000 = 0.05;

double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

struct Slope {
  double per_unit = 0;
  double error = 0;
};

Slope least_squares(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double mean_x = 0, mean_y = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    mean_x += x[i] / n;
    mean_y += y[i] / n;
  }
  double sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxx += (x[i] - mean_x) * (x[i] - mean_x);
    sxy += (x[i] - mean_x) * (y[i] - mean_y);
  }
  if (sxx == 0) return {};
  Slope slope{.per_unit = sxy / sxx};
  if (x.size() > 2) {
    double residuals = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const double fitted = mean_y + slope.per_unit * (x[i] - mean_x);
      residuals += (y[i] - fitted) * (y[i] - fitted);
    }
    slope.error = std::sqrt(residuals / (n - 2) / sxx);
  }
  return slope;
}

}  // namespace

MemoryTrend memory_trend(const std::vector<TrendPoint>& points) {
  MemoryTrend trend;
  const TrendPoint& first = points.front();
  const TrendPoint& last = points.back();
  trend.first_mib = mib(first.kib);
  trend.last_mib = mib(last.kib);
  const double middle = (first.at + last.at) / 2.0;
  std::size_t mid = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    trend.max_mib = std::max(trend.max_mib, mib(points[i].kib));
    if (i + 1 < points.size() &&
        std::abs(points[i].at - middle) < std::abs(points[mid].at - middle)) {
      mid = i;
    }
  }
  trend.last_half_growth_mib = mib(last.kib - points[mid].kib);
  trend.last_half_work = last.at - points[mid].at;
  std::vector<double> x, y;
  for (std::size_t i = mid; i < points.size(); ++i) {
    x.push_back(points[i].at);
    y.push_back(mib(points[i].kib));
  }
  trend.last_half_samples = static_cast<int>(x.size());
  const Slope slope = least_squares(x, y);
  trend.per_1000 = slope.per_unit * 1000.0;
  trend.per_1000_error = slope.error * 1000.0;
  return trend;
}

Levelling levelling(const MemoryTrend& trend) {
  if (trend.last_half_work < judged_work || trend.last_half_samples < judged_samples) {
    return Levelling::too_short;
  }
  const bool rising =
      trend.per_1000 > rising_floor_per_1000 && trend.per_1000 > 2 * trend.per_1000_error;
  return rising ? Levelling::rising : Levelling::levelled;
}

}  // namespace orvexa::soak
