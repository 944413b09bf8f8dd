#pragma once

#include "core/solution_store.h"

class c_Platform;

// Reports the errors of storing a solution in a message box with the error icon.
t_SolutionErrorReport SolutionErrorReport(c_Platform& platform);
