/*
 * Registers TestCondition with the serializer as a CCondition, numbered 1.
 */
#include "tests/model/orders/order_fixtures.h"

using qor::testing::TestCondition;
QOR_IMPLEMENT_SERIAL(TestCondition, CCondition, 1)
