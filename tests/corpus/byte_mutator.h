// Statements beyond the generator's pieces: a generated statement changed at
// the byte level (any byte value, high and control bytes included, inserted,
// replaced or removed) next to the placeholder and next to the marks that
// begin or end comments, literals and names.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace seltobat::test {

class ByteMutator {
 public:
  explicit ByteMutator(std::uint64_t seed) : rng_(seed) {}

  // lines with one to three changes; the placeholder itself stays whole.
  // what says which, for listings.
  std::vector<std::string> Mutated(std::vector<std::string> lines, std::string& what);

  // A key value with one byte (not zero) inserted or replaced, or as it is.
  std::string MutatedKey(std::string key);

 private:
  size_t Pick(size_t n) { return static_cast<size_t>(rng_() % n); }

  std::mt19937_64 rng_;
};

}  // namespace seltobat::test
