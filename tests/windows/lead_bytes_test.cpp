// The encoder's lead bytes of the double-byte code pages against the
// system's own (IsDBCSLeadByteEx, asked by lead_bytes.exe under Wine): a byte
// the encoder takes for a lead byte where cmd does not would leave a caret or
// "|" after it live.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "output/batch_encoding.h"
#include "sandbox.h"

namespace seltobat::test {
namespace {

TEST(LeadBytes, TheEncoderKnowsTheSystemsLeadBytes) {
  const std::vector<unsigned> codePages = {932, 936, 949, 950, 1361};
  std::vector<std::string> argv = RunnerWords();
  argv.push_back(SELTOBAT_LEAD_BYTES_EXE);
  for (unsigned codePage : codePages) argv.push_back(std::to_string(codePage));
  const ProcessResult system = RunProcess(argv, ".");
  ASSERT_EQ(system.status, 0) << system.err;
  std::istringstream lines(system.out);
  for (unsigned codePage : codePages) {
    unsigned number = 0;
    std::string leads;
    ASSERT_TRUE(lines >> number >> leads);
    ASSERT_EQ(number, codePage);
    ASSERT_EQ(leads.size(), 256u);
    const BatchCodePage encoder = *BatchCodePage::Known(codePage);
    for (int byte = 0; byte < 256; ++byte) {
      // A lead byte takes a second byte with it: 0xA1 is one in every code page here.
      const std::string text = {static_cast<char>(byte), '\xa1'};
      EXPECT_EQ(encoder.CharacterLength(text, 0) != 1, leads[byte] == '1')
          << codePage << " byte " << byte;
    }
  }
}

}  // namespace
}  // namespace seltobat::test
