#pragma once

#include "TransientRecipe.h"

#include <vector>

// Every bank of factory attack samples with its recipes, in the order they are written.
const std::vector<BankRecipe>& getFactoryBanks();

// The banks of the additional content that the welcome screen offers to install.
const std::vector<BankRecipe>& getAdditionalBanks();
