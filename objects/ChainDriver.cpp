#include "objects/ChainDriver.h"

namespace {

ChainDriver* s_chain_driver = nullptr;

}  // namespace

ChainDriver* ChainDriverM() {
    return s_chain_driver;
}

void SetChainDriver(ChainDriver* driver) {
    s_chain_driver = driver;
}
