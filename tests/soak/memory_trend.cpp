#include "memory_trend.h"

#include <algorithm>
#include <cmath>

namespace orvexa::soak {

namespace {

constexpr int judged_refreshes = 1000;
constexpr int judged_samples = 4;
constexpr double rising_floor_per_1000 = 0.05;

double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

struct Slope {
  double per_refresh = 0;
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
  Slope slope{.per_refresh = sxy / sxx};
  if (x.size() > 2) {
    double residuals = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const double fitted = mean_y + slope.per_refresh * (x[i] - mean_x);
      residuals += (y[i] - fitted) * (y[i] - fitted);
    }
    slope.error = std::sqrt(residuals / (n - 2) / sxx);
  }
  return slope;
}

}  // namespace

MemoryTrend memory_trend(const std::vector<SoakSample>& samples,
                         long (*figure)(const SoakSample&)) {
  MemoryTrend trend;
  const SoakSample& first = samples.front();
  const SoakSample& last = samples.back();
  trend.first_mib = mib(figure(first));
  trend.last_mib = mib(figure(last));
  const double middle = (first.refreshes + last.refreshes) / 2.0;
  std::size_t mid = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    trend.max_mib = std::max(trend.max_mib, mib(figure(samples[i])));
    if (i + 1 < samples.size() &&
        std::abs(samples[i].refreshes - middle) < std::abs(samples[mid].refreshes - middle)) {
      mid = i;
    }
  }
  trend.last_half_growth_mib = mib(figure(last) - figure(samples[mid]));
  trend.last_half_refreshes = last.refreshes - samples[mid].refreshes;
  std::vector<double> x, y;
  for (std::size_t i = mid; i < samples.size(); ++i) {
    x.push_back(samples[i].refreshes);
    y.push_back(mib(figure(samples[i])));
  }
  trend.last_half_samples = static_cast<int>(x.size());
  const Slope slope = least_squares(x, y);
  trend.per_1000 = slope.per_refresh * 1000.0;
  trend.per_1000_error = slope.error * 1000.0;
  return trend;
}

Levelling levelling(const MemoryTrend& trend) {
  if (trend.last_half_refreshes < judged_refreshes || trend.last_half_samples < judged_samples) {
    return Levelling::too_short;
  }
  const bool rising =
      trend.per_1000 > rising_floor_per_1000 && trend.per_1000 > 2 * trend.per_1000_error;
  return rising ? Levelling::rising : Levelling::levelled;
}

}  // namespace orvexa::soak
