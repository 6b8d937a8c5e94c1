#include "hwi/HwiSinks.h"

IProgressSink::~IProgressSink() = default;
IHookTarget::~IHookTarget() = default;
