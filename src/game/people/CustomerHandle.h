#pragma once

#include "engine/core/FifoPool.h" // PoolHandle and its Get()

class CustomerController;

/// Names one journey of a pooled customer: stale once the customer went back to the NPC manager's pool
/// (and stays stale when it comes out again as somebody else). Lines, seats and money flights keep one.
using CustomerHandle = engine::PoolHandle<CustomerController>;
