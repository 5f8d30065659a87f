#include "bench/synthetic_text.h"

namespace {

constexpr char kConsonants[] = "bcdfghjklmnprstvwxz";
constexpr char kVowels[] = "aeiouy";

}  // namespace

std::string SyntheticText::Word(int minSyllables, int maxSyllables) {
    std::string word;
    for (int n = Between(minSyllables, maxSyllables); n > 0; --n) {
        word += kConsonants[Below(sizeof kConsonants - 1)];
        word += kVowels[Below(sizeof kVowels - 1)];
    }
    return word;
}

std::string SyntheticText::Sentence(int minWords, int maxWords) {
    std::string sentence;
    for (int n = Between(minWords, maxWords); n > 0; --n) {
        if (!sentence.empty()) {
            sentence += ' ';
        }
        sentence += Word(1, 4);
    }
    return sentence;
}

uint32_t SyntheticText::Below(uint32_t bound) {
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(m_random);
}

int SyntheticText::Between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(m_random);
}
