/*
 * Makes empty, enabled records, to be given a key and a call-back.
 */
#include "game/framework/components/OperateListner.h"

OperateListner* OperateListner::create() { return whisk::createAutoreleased<OperateListner>(); }
