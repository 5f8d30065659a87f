// The engine's benchmarks, each registered beside a floor that reads the same bytes of the
// same mappings with a plain loop. Each returns false, registering nothing more, when a table
// lacks a field it reads or when the engine's pass and the floor's disagree. The benchmarks
// borrow the database's tables: it must outlive the benchmark run.
#pragma once

#include "bench/bench_database.h"

// "scan_all_records": every Link record, its "RECORD NUM" and "LINK TO" and the text its
// "TEXT" names.
bool RegisterScanBenchmarks(BenchDatabase& database);

// "fields_by_name": every Items record, its two numeric fields and its character field each
// looked up by name for each record and decoded, as the main window reads a record's fields.
bool RegisterFieldNameBenchmarks(BenchDatabase& database);

// "random_record": what the main window reads to show a Link record, for as many Link records
// as the table holds, drawn at random with a fixed seed.
bool RegisterRandomRecordBenchmarks(BenchDatabase& database);

// "dictionary_match_at_end", "dictionary_no_match": the dictionary search's linear scan for
// the first term that begins with a prefix, for a prefix only the last term has and for one
// no term has.
bool RegisterDictionaryBenchmarks(BenchDatabase& database);

// "walk_set": every Link record, its flags, its English text and its translation and comment
// read through the layout library's set reader, as norvexdb's check, stats and find walk a set.
bool RegisterSetWalkBenchmarks(BenchDatabase& database);
