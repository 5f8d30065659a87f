// The length check: a translation far longer or far shorter than its source, compared with
// what is usual in its set (a cut-off or a pasted translation stands out; the ratio of Russian
// to English varies with the texts, so the set gives the measure).
//
// Learn is given every pair of source and translation of a set, Decide fixes the measure, and
// Check judges one pair. The measure is the logarithm of the ratio of the lengths (each with a
// few characters added, so that short texts weigh less); a pair is far off when its measure
// lies more than four median absolute deviations (scaled as a standard deviation) and more
// than a factor of 2.5 from the set's median. Sources shorter than 20 characters are left
// alone, and so is a set of fewer than 20 such pairs.
#pragma once

#include <string_view>
#include <vector>

#include "qa/finding.h"

namespace qa {

class LengthCheck {
public:
    void Learn(std::string_view source, std::string_view translation);
    void Decide();
    // "what" is "longer" or "shorter"; nothing when the pair is not far off.
    Problem Check(std::string_view source, std::string_view translation) const;

private:
    std::vector<float> m_measures;
    bool m_bDecided = false;
    double m_median = 0;
    double m_allowed = 0;  // the largest distance from the median that is not far off
};

}  // namespace qa
