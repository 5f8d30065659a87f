// DictdFiles: a dictd dictionary for tests: the index written from the entries' positions in the
// article data, the data plain or gzip-compressed.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>

class DictdFiles {
public:
    void Add(const std::string& headword, const std::string& article) {
        AddAt(headword, static_cast<uint32_t>(m_articles.size()),
              static_cast<uint32_t>(article.size()));
        m_articles += article;
    }

    void AddAt(const std::string& headword, uint32_t offset, uint32_t length) {
        m_index += headword + '\t' + Digits(offset) + '\t' + Digits(length) + '\n';
    }

    // Writes stem.index and stem.dict.dz or stem.dict.
    void Write(const std::string& stem, bool compressed) const {
        std::ofstream(stem + ".index", std::ios::binary) << m_index;
        if (!compressed) {
            std::ofstream(stem + ".dict", std::ios::binary) << m_articles;
            return;
        }
        gzFile file = ::gzopen((stem + ".dict.dz").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(::gzwrite(file, m_articles.data(), static_cast<unsigned>(m_articles.size())),
                  static_cast<int>(m_articles.size()));
        ASSERT_EQ(::gzclose(file), Z_OK);
    }

private:
    static std::string Digits(uint32_t value) {
        static const char kDigits[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string digits;
        do {
            digits.insert(digits.begin(), kDigits[value % 64]);
            value /= 64;
        } while (value != 0);
        return digits;
    }

    std::string m_index;
    std::string m_articles;
};
