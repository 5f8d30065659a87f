#include "qa/length_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qa {
namespace {

constexpr size_t kShortestSource = 20;
constexpr size_t kFewestPairs = 20;
constexpr double kPadding = 5;
constexpr double kDeviations = 4;
constexpr double kScaledDeviation = 1.4826;  // a normal distribution's deviation per MAD
constexpr double kSmallestFactor = 2.5;

double Measure(std::string_view source, std::string_view translation) {
    return std::log((translation.size() + kPadding) / (source.size() + kPadding));
}

double Median(std::vector<float>& values) {
    const auto middle = values.begin() + static_cast<ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

void LengthCheck::Learn(std::string_view source, std::string_view translation) {
    if (source.size() >= kShortestSource) {
        m_measures.push_back(static_cast<float>(Measure(source, translation)));
    }
}

void LengthCheck::Decide() {
    if (m_measures.size() < kFewestPairs) {
        m_measures = {};
        return;
    }
    m_median = Median(m_measures);
    for (float& measure : m_measures) {
        measure = static_cast<float>(std::fabs(measure - m_median));
    }
    const double deviation = Median(m_measures) * kScaledDeviation;
    m_allowed = std::max(kDeviations * deviation, std::log(kSmallestFactor));
    m_bDecided = true;
    m_measures = {};
}

Problem LengthCheck::Check(std::string_view source, std::string_view translation) const {
    if (!m_bDecided || source.size() < kShortestSource) {
        return {};
    }
    const double measure = Measure(source, translation);
    if (std::fabs(measure - m_median) <= m_allowed) {
        return {};
    }
    const bool longer = measure > m_median;
    char message[160];
    std::snprintf(message, sizeof message,
                  "the translation is %.1f times as long as the source; in this set a translation "
                  "is usually %.1f times as long",
                  static_cast<double>(translation.size()) / static_cast<double>(source.size()),
                  std::exp(m_median));
    return {longer ? "longer" : "shorter", message};
}

}  // namespace qa
