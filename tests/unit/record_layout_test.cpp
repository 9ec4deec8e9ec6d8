// The 772-byte record layout: every byte belongs to exactly one field, and
// fields decode from their offsets with no alignment adjustment.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "data/data_point.h"

namespace tarnwick {
namespace {

// Counts how many scalars claim each byte: a gap in the table would leave a 0 and an overlap a 2.
// Element k of a field starts at Offset + k * Stride.
TEST(RecordLayout, FieldsCoverEveryByteOnce) {
    std::vector<int> owners(DataPointSize, 0);
    std::map<FieldType, int> scalarsByType;
    for (int i = 0; i < DataPointFieldCount; ++i) {
        const DataPointField &f = DataPointFields[i];
        const int size = FieldTypeSize(f.Type);
        for (int k = 0; k < f.Count; ++k) {
            for (int b = 0; b < size; ++b) {
                const int byte = f.Offset + k * f.Stride + b;
                // Must stay ahead of the increment, which would otherwise write past the end of
                // owners.
                ASSERT_LT(byte, DataPointSize) << f.Name;
                ++owners[byte];
            }
            ++scalarsByType[f.Type];
        }
    }
    for (int byte = 0; byte < DataPointSize; ++byte) EXPECT_EQ(owners[byte], 1) << "byte " << byte;
    // The counts below add up to 190 scalars, and their sizes to the whole record: 5 * 8 + 131 * 4
    // + 51 * 4 + 2 * 1 + 1 * 2 = 772.
    EXPECT_EQ(CountDataPointScalars(), 190);
    EXPECT_EQ(scalarsByType[FieldType::Double], 5);
    EXPECT_EQ(scalarsByType[FieldType::Float], 131);
    EXPECT_EQ(scalarsByType[FieldType::Int32], 51);
    EXPECT_EQ(scalarsByType[FieldType::UInt8], 2);
    EXPECT_EQ(scalarsByType[FieldType::Int16], 1);
}

template <typename T>
void Put(unsigned char *record, int offset, T value) {
    // Copying bytes works at odd offsets such as 85, where storing through a float pointer would
    // be misaligned.
    std::memcpy(record + offset, &value, sizeof value);
}

TEST(RecordLayout, OddOffsetFieldsAndSignedEngineCountDecodeExactly) {
    unsigned char record[DataPointSize] = {};
    // 200 is above 127, so a decoder that read a signed byte would give -56.
    Put<std::uint8_t>(record, 84, 200);
    Put(record, 85, 0.123456789f);
    Put(record, 89, -7.25f);
    Put<std::int32_t>(record, 93, -123456789);
    Put(record, 97, 3.5f);
    Put(record, 101, 1e-30f);
    Put(record, 105, -1e30f);
    Put<std::uint8_t>(record, 109, 255);
    // Two 0xFF bytes are -1 as a signed 16-bit number in either byte order; read as unsigned they
    // would be 65535.
    record[110] = 0xFF;
    record[111] = 0xFF;
    // Engine blocks are 40 bytes apart and counted from 0, so this is byte 112 + 120 + 28 = 260.
    Put(record, 112 + 40 * 3 + 28, -0.75f);  // engine 4's throttle
    Put(record, 316 + 8 * 2 + 4, 1234.5f);   // engine 3's propeller speed
    Put(record, 768, 42.0f);

    DataPointValues v{};
    DecodeDataPoint(record, v);
    EXPECT_EQ(v.AutoBrake, 200);
    EXPECT_EQ(v.LeftBrake, 0.123456789f);
    EXPECT_EQ(v.RightBrake, -7.25f);
    EXPECT_EQ(v.SpoilerArm, -123456789);
    EXPECT_EQ(v.SpoilerCtrl, 3.5f);
    EXPECT_EQ(v.LeftSpoiler, 1e-30f);
    EXPECT_EQ(v.RightSpoiler, -1e30f);
    EXPECT_EQ(v.EngineType, 255);
    EXPECT_EQ(v.EngineCount, -1);
    EXPECT_EQ(v.Engine[3].Throttle, -0.75f);
    EXPECT_EQ(v.Tach[2].PropSpeed, 1234.5f);
    EXPECT_EQ(v.OverInnerMarker, 42.0f);
}

TEST(RecordLayout, EncodingADecodedRecordGivesBackItsBytes) {
    // The fixed seed gives every run the same records, so a failing round can be repeated.
    std::mt19937 random(772);
    for (int round = 0; round < 50; ++round) {
        unsigned char record[DataPointSize];
        for (unsigned char &byte : record) byte = static_cast<unsigned char>(random());
        DataPointValues values{};
        DecodeDataPoint(record, values);
        unsigned char again[DataPointSize] = {};
        EncodeDataPoint(values, again);
        // Random bytes can form floats that are not numbers and never equal themselves, so bytes
        // are compared instead of values.
        ASSERT_EQ(std::memcmp(record, again, DataPointSize), 0) << "round " << round;
    }
}

TEST(RecordLayout, FieldsAreFoundByName) {
    const DataPointField *cht = FindDataPointField("Cht");
    ASSERT_NE(cht, nullptr);
    EXPECT_EQ(cht->Offset, 348);
    EXPECT_EQ(cht->Count, 4);
    EXPECT_EQ(FindDataPointField("NoSuchField"), nullptr);
}

}  // namespace
}  // namespace tarnwick
