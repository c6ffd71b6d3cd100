#include "system/InputCabinetSource.h"

#include "system/SystemR5.h"
#include "system/r5Jvio.h"

namespace {

// The JVS link driver's flags and the board's entry of the game record,
// written by the 60 Hz poll; the entry is read as one copy of a single tick.
class clJvsCabinet : public clInputCabinetSource {
public:
    bool isCabinet() const override { return clSystemR5::sm_jamma_flag; }
    bool isReady() const override { return clSystemR5::sm_init_flag; }
    bool isError() const override { return clSystemR5::isError(); }
    stCabinetRawInput read() const override {
        const clSystemR5::stBoardRecord record = clSystemR5::getBoardRecord();
        const R5JVIO_IO& board = record.io;
        stCabinetRawInput raw;
        raw.steering = board.analog[0];
        raw.accel = board.analog[1];
        raw.brake = board.analog[2];
        raw.switches = board.sw[0][0];
        raw.system = board.testsw;
        raw.fresh = record.fresh();
        return raw;
    }
    uint16_t getTenKeySW(int row) const override { return clSystemR5::getTenKeySW(row); }
    bool isTenKeyFresh(int row) const override { return clSystemR5::isTenKeyFresh(row); }
};

const clJvsCabinet l_jvs;
const clInputCabinetSource* l_source = nullptr;

}  // namespace

clInputCabinetSource::~clInputCabinetSource() = default;

const clInputCabinetSource& clInputCabinetSource::get() { return l_source ? *l_source : l_jvs; }

void clInputCabinetSource::set(const clInputCabinetSource* source) { l_source = source; }
