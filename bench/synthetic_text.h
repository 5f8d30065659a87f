// SyntheticText: deterministic made-up words and sentences for benchmark data.
//
// Words are built from consonant-vowel syllables in lower case a-z; the letter 'q' never
// starts a syllable, so no word begins with it. The same seed always gives the same sequence.
#pragma once

#include <cstdint>
#include <random>
#include <string>

class SyntheticText {
public:
    explicit SyntheticText(uint32_t seed) : m_random(seed) {}

    // A word of minSyllables to maxSyllables syllables.
    std::string Word(int minSyllables, int maxSyllables);
    // Words separated by single spaces, minWords to maxWords of them.
    std::string Sentence(int minWords, int maxWords);
    // A number from 0 to bound - 1.
    uint32_t Below(uint32_t bound);

private:
    int Between(int low, int high);

    std::mt19937 m_random;
};
