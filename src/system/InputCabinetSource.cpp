#include "system/InputCabinetSource.h"

namespace {

class clAbsentCabinet : public clInputCabinetSource {
public:
    bool isCabinet() const override { return false; }
    bool isReady() const override { return false; }
    bool isError() const override { return false; }
    stCabinetRawInput read() const override { return {}; }
    uint16_t getTenKeySW(int) const override { return 0; }
};

const clAbsentCabinet l_absent;
const clInputCabinetSource* l_source = nullptr;

}  // namespace

clInputCabinetSource::~clInputCabinetSource() = default;

const clInputCabinetSource& clInputCabinetSource::get() { return l_source ? *l_source : l_absent; }

void clInputCabinetSource::set(const clInputCabinetSource* source) { l_source = source; }
