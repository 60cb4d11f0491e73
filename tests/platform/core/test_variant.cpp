#include <gtest/gtest.h>

#include <string>

#include "platform/core/errors.h"
#include "platform/core/variant.h"

using namespace platform;

namespace {

TEST(Variant, TypeTags) {
    const struct {
        Variant v;
        VarType type;
        bool numeric;
    } cases[] = {
        {Variant(), VarType::Null, false},
        {Variant::smallint(-7), VarType::Smallint, true},
        {Variant(7), VarType::Integer, true},
        {Variant::byte(255), VarType::Byte, true},
        {Variant(std::int64_t{1} << 40), VarType::Int64, true},
        {Variant(7LL), VarType::Int64, true},
        {Variant(7U), VarType::Int64, true},
        {Variant(std::size_t{7}), VarType::Int64, true},
        {Variant(short{7}), VarType::Integer, true},
        {Variant::single(1.5f), VarType::Single, true},
        {Variant(1.5), VarType::Double, true},
        {Variant::currency(1.5), VarType::Currency, true},
        {Variant(DateTime::fromCivil(2024, 3, 5)), VarType::Date, false},
        {Variant("x"), VarType::String, false},
        {Variant(true), VarType::Boolean, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.type(), c.type) << Variant::typeName(c.type);
        EXPECT_EQ(c.v.isNumeric(), c.numeric) << Variant::typeName(c.type);
    }
    EXPECT_THROW(Variant::smallint(40000), Error);
    EXPECT_THROW(Variant::byte(-1), Error);
    EXPECT_THROW(Variant::byte(256), Error);
}

TEST(Variant, AsString) {
    const struct {
        Variant v;
        const char* text;
    } cases[] = {
        {Variant(), ""},
        {Variant(-42), "-42"},
        {Variant(std::int64_t{9007199254740993}), "9007199254740993"},
        {Variant(12.5), "12,5"},
        {Variant(0.1 + 0.2), "0,3"},
        {Variant(100.0), "100"},
        {Variant(1e20), "1E20"},
        {Variant::single(0.1f), "0,1"},
        {Variant::currency(2.00005), "2,0001"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(DateTime::fromCivil(2024, 3, 5)), "05/03/2024"},
        {Variant(DateTime::fromCivil(2024, 3, 5, 14, 7, 9)), "05/03/2024 14:07:09"},
        {Variant("ação"), "ação"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.asString(), c.text);
}

TEST(Variant, NumericConversions) {
    const struct {
        Variant v;
        double asFloat;
        std::int64_t asInt64;
        bool asBoolean;
    } cases[] = {
        {Variant(), 0, 0, false},
        {Variant(3), 3, 3, true},
        {Variant(2.5), 2.5, 3, true},
        {Variant(-2.5), -2.5, -3, true},
        {Variant(0.0), 0, 0, false},
        {Variant("12,5"), 12.5, 13, true},
        {Variant("12.5"), 12.5, 13, true}, // either decimal character
        {Variant(" -7 "), -7, -7, true},
        {Variant("0"), 0, 0, false},
        {Variant("1E3"), 1000, 1000, true},
        {Variant(true), 1, 1, true},
        {Variant(DateTime::fromCivil(2024, 12, 1, 12)), 2460646.5, 2460647, true},
    };
    for (const auto& c : cases) {
        const std::string shown = c.v.asString();
        EXPECT_EQ(c.v.asFloat(), c.asFloat) << shown;
        EXPECT_EQ(c.v.asInt64(), c.asInt64) << shown;
        EXPECT_EQ(c.v.asBoolean(), c.asBoolean) << shown;
    }
    EXPECT_EQ(Variant("9223372036854775807").asInt64(), INT64_MAX);
    EXPECT_TRUE(Variant("TRUE").asBoolean());
    EXPECT_FALSE(Variant("false").asBoolean());
}

TEST(Variant, ConversionErrorsNameTheValue) {
    const struct {
        Variant v;
        const char* message;
    } cases[] = {
        {Variant("abc"), "'abc' is not a valid floating point value"},
        {Variant(""), "'' is not a valid floating point value"},
        {Variant("1.234,5"), "'1.234,5' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        try {
            (void)c.v.asFloat();
            ADD_FAILURE() << c.message;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW((void)Variant("abc").asInt64(), Error);
    EXPECT_THROW((void)Variant("1e30").asInt64(), Error);
    EXPECT_THROW((void)Variant("talvez").asBoolean(), Error);
    EXPECT_THROW((void)Variant("32/01/2024").asDateTime(), Error);
    EXPECT_THROW((void)Variant(true).asDateTime(), Error);
}

TEST(Variant, AsDateTime) {
    const struct {
        Variant v;
        DateTime expected;
    } cases[] = {
        {Variant(), DateTime()},
        {Variant("05/03/2024"), DateTime::fromCivil(2024, 3, 5)},
        {Variant("05/03/2024 14:07:09"), DateTime::fromCivil(2024, 3, 5, 14, 7, 9)},
        {Variant(DateTime::fromCivil(2024, 3, 5)), DateTime::fromCivil(2024, 3, 5)},
        {Variant(2460646.5), DateTime::fromCivil(2024, 12, 1, 12)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.asDateTime(), c.expected) << c.v.asString();
}

TEST(Variant, Equality) {
    const struct {
        Variant a, b;
        bool equal;
    } cases[] = {
        {Variant(), Variant(), true},
        {Variant(), Variant(0), false},
        {Variant(), Variant(""), false},
        {Variant(1), Variant(1.0), true},
        {Variant(1), Variant(std::int64_t{1}), true},
        {Variant::smallint(2), Variant::byte(2), true},
        {Variant(1.5), Variant::currency(1.5), true},
        {Variant(0.1 + 0.2), Variant(0.3), false}, // values compare as they are
        {Variant("abc"), Variant("abc"), true},
        {Variant("abc"), Variant("ABC"), false},
        {Variant("12,5"), Variant(12.5), true},
        {Variant(12.5), Variant("12,5"), true},
        {Variant("12"), Variant(12), true},
        {Variant("x"), Variant(12), false},
        {Variant("012"), Variant("12"), false},
        {Variant(true), Variant(true), true},
        {Variant(true), Variant(1), true},
        {Variant(false), Variant("False"), true},
        {Variant(DateTime::fromCivil(2024, 3, 5)), Variant(DateTime::fromCivil(2024, 3, 5)), true},
        {Variant(DateTime::fromCivil(2024, 3, 5)), Variant("05/03/2024"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.asString() << " == " << c.b.asString();
        EXPECT_EQ(c.b == c.a, c.equal) << c.b.asString() << " == " << c.a.asString();
    }
}

} // namespace
