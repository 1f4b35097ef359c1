/*
 * Checks the text CMyDxfWrite returns for the pieces of a DXF drawing: brackets, header variables,
 * table entries and entities. A piece is a run of pairs, a group code on one line and its value on
 * the next, and the tests compare whole strings, so the order of the groups, the decimals and the
 * closing newline all count. One writer serves all calls of a test, so an earlier call must not
 * leave a trace in a later piece.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/MyDxfWrite.h"

TEST(MyDxfWrite, BracketsAndNamesAreTheirFixedLines) {
    CMyDxfWrite dxf;
    const std::pair<std::string, const char*> pieces[] = {
        {dxf.BeginSection(), "0\nSECTION\n"},
        {dxf.EndSection(), "0\nENDSEC\n"},
        {dxf.BeginTable(), "0\nTABLE\n"},
        {dxf.EndTable(), "0\nENDTAB\n"},
        {dxf.EndOfFile(), "0\nEOF\n"},
        {dxf.HeaderSectionName(), "2\nHEADER\n"},
        {dxf.EntitiesSectionName(), "2\nENTITIES\n"},
        {dxf.TablesSectionName(), "2\nTABLES\n"},
        {dxf.BlocksSectionName(), "2\nBLOCKS\n"},
        {dxf.LayerTableName(3), "2\nLAYER\n70\n3\n"},
        {dxf.LineTypeTableName(1), "2\nLTYPE\n70\n1\n"},
        {dxf.StyleTableName(-2), "2\nSTYLE\n70\n-2\n"},
        {dxf.Comment("made by. a-test"), "999\nmade by. a-test\n"},
        {dxf.AcadVersion("AC1009"), "9\n$ACADVER\n1\nAC1009\n"},
    };
    for (const auto& [piece, expected] : pieces) EXPECT_EQ(piece, expected);
}

TEST(MyDxfWrite, HeaderVariablesWriteRealsWithSixDecimals) {
    CMyDxfWrite dxf;
    EXPECT_EQ(dxf.InsertionBase(0.0f, -1.5f, 2.25f),
              "9\n$INSBASE\n10\n0.000000\n20\n-1.500000\n30\n2.250000\n");
    // 0.1f is slightly more than 0.1; the six decimals round that away.
    EXPECT_EQ(dxf.ExtentsMin(-10.0f, 0.1f), "9\n$EXTMIN\n10\n-10.000000\n20\n0.100000\n");
    EXPECT_EQ(dxf.ExtentsMax(1234.5f, 7.0f), "9\n$EXTMAX\n10\n1234.500000\n20\n7.000000\n");
    EXPECT_EQ(dxf.LimitsMin(0.0f, 0.0f), "9\n$LIMMIN\n10\n0.000000\n20\n0.000000\n");
    EXPECT_EQ(dxf.LimitsMax(420.0f, 297.0f), "9\n$LIMMAX\n10\n420.000000\n20\n297.000000\n");
}

TEST(MyDxfWrite, TableEntriesMapLayerNamesButKeepLineTypeNames) {
    CMyDxfWrite dxf;
    // Space, dot, colon and hyphen become underscores in the layer's name, while the line type in
    // group 6 keeps its space and hyphen.
    EXPECT_EQ(dxf.LayerEntry("Sheet 1.outer:cut-a", 0, 7, "DASHED dot-line"),
              "0\nLAYER\n2\nSheet_1_outer_cut_a\n70\n0\n62\n7\n6\nDASHED dot-line\n");
    EXPECT_EQ(dxf.LineTypeEntry("CENTER LINE", 64, "Center ____ _ ____", 4, 2.0f),
              "0\nLTYPE\n2\nCENTER LINE\n70\n64\n3\nCenter ____ _ ____\n72\n65\n73\n4\n40\n"
              "2.000000\n");
    EXPECT_EQ(dxf.LayerName("a.b c:d-e_f/G"), "a_b_c_d_e_f/G");
}

TEST(MyDxfWrite, EntitiesWriteTheirGroupsInOrder) {
    CMyDxfWrite dxf;
    // The second point uses the codes of the first plus one: 11, 21, 31 after 10, 20, 30.
    EXPECT_EQ(dxf.Line("punch 1", 1, 1.0f, 2.0f, 0.0f, -3.5f, 4.125f, 0.0f),
              "0\nLINE\n8\npunch_1\n62\n1\n10\n1.000000\n20\n2.000000\n30\n0.000000\n"
              "11\n-3.500000\n21\n4.125000\n31\n0.000000\n");
    EXPECT_EQ(dxf.Circle("0", 256, 5.0f, 6.0f, 0.0f, 2.5f),
              "0\nCIRCLE\n8\n0\n62\n256\n10\n5.000000\n20\n6.000000\n30\n0.000000\n40\n2.500000\n");
    EXPECT_EQ(dxf.Point("p.1", 3, 0.5f, 0.25f, 1.0f),
              "0\nPOINT\n8\np_1\n62\n3\n10\n0.500000\n20\n0.250000\n30\n1.000000\n");
    // The colour goes on the vertex in group 62; POLYLINE and SEQEND have no such group.
    EXPECT_EQ(dxf.Polyline("out-line"), "0\nPOLYLINE\n8\nout_line\n66\n1\n");
    EXPECT_EQ(dxf.Vertex("out-line", 2, 1.0f, 0.0f, 0.0f, -1.0f),
              "0\nVERTEX\n8\nout_line\n62\n2\n10\n1.000000\n20\n0.000000\n30\n0.000000\n"
              "42\n-1.000000\n");
    EXPECT_EQ(dxf.SeqEnd("out-line"), "0\nSEQEND\n8\nout_line\n");
}
