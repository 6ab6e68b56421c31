#pragma once

#include "Exception.h"

// Thrown by a failed validation in data exchange; its message has already been shown.
class CUserException : public CException {};
