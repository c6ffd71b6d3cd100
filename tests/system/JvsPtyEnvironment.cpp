// Every test program that talks to the simulated board waits up to 20 ms for
// an answer's next bytes instead of a line's 1 ms: a pseudo-terminal hands the
// simulator's bytes over through a kernel worker that a loaded machine can
// delay by more than that. Tests of the timeout itself set it back.
#include <gtest/gtest.h>

#include "JvsTestSupport.h"
#include "system/r5Jvio.h"

namespace {

class clJvsPtyEnvironment : public ::testing::Environment {
public:
    void SetUp() override { r5JvioSetRxGapTimeout(nsJvsTest::kTestProgramGapTenths); }
};

const ::testing::Environment* const s_environment =
    ::testing::AddGlobalTestEnvironment(new clJvsPtyEnvironment);

}  // namespace
