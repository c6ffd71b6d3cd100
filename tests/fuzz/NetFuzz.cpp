// The link's message dispatch under libFuzzer: the fuzz entry and its rig are
// those of the link tests (tests/network/NetFuzzTest.cpp), which drive the
// same entry from a seeded generator; their cases are not run here.
#include "network/NetFuzzTest.cpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The rig's cabinet directory, with root commands recorded, never run.
    static nsTest::clTempDir dir;
    nsNetTest::MakeCabinetDir(dir.path());
    static nsTest::clScopedCwd cwd(dir.path());
    clCommandRunner::getInstance().setRecord(true, 0);
    g_rig = new stDispatchRig;
    return 0;
}
