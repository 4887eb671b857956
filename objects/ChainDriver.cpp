/*
 * Keeps one program-wide pointer to the chain driver, null until set and never deleted here.
 */
#include "objects/ChainDriver.h"

namespace chaindriver_detail {

ChainDriver* s_chain_driver = nullptr;

}  // namespace chaindriver_detail

ChainDriver* ChainDriverM() {
    return chaindriver_detail::s_chain_driver;
}

void SetChainDriver(ChainDriver* driver) {
    chaindriver_detail::s_chain_driver = driver;
}
