// The item registry: lookups by code and by name agree, a code that names no
// item (or lies outside the values table) finds nothing, and the facts the
// dialogs and the batch reader act on.
#include <gtest/gtest.h>

#include "law/items.h"
#include "law/law.h"

namespace taxes {
namespace {

struct FactsCase {
  Item item;
  int code;
  ItemEntry entry;
  SignRule sign;
};

TEST(ItemRegistry, FactsByNameAndByCode) {
  const FactsCase cases[] = {
      {Item::ActiveRentalLoss, 15, ItemEntry::Typed, SignRule::NotPositive},
      {Item::LongTermGain, 11, ItemEntry::Typed, SignRule::EitherSign},
      {Item::OtherInvestmentIncome, 45, ItemEntry::Typed, SignRule::EitherSign},
      {Item::TaxWithheld, 119, ItemEntry::Typed, SignRule::NotNegative},
      {Item::IraDeduction, 19, ItemEntry::Asked, SignRule::NotNegative},
      {Item::PensionParticipant, 47, ItemEntry::Asked, SignRule::NotNegative},
      {Item::NetTaxDue, 121, ItemEntry::Computed, SignRule::NotNegative},
      {Item::Spouse1Estate, 175, ItemEntry::Typed, SignRule::NotNegative},
      {Item::GrowthRate, 177, ItemEntry::Typed, SignRule::EitherSign},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const ItemFacts& facts = factsOf(c.item);
    EXPECT_EQ(codeOf(c.item), c.code);
    EXPECT_EQ(findItem(c.code), &facts);
    EXPECT_EQ(facts.entry, c.entry);
    EXPECT_EQ(facts.sign, c.sign);
    EXPECT_EQ(signRuleOf(c.code), c.sign);
  }
}

TEST(ItemRegistry, CodesThatNameNoItem) {
  for (int code : {-1, 0, 3, 29, 44, 94, 122, 174, kItemCodes, 1000}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(findItem(code), nullptr);
    EXPECT_EQ(signRuleOf(code), SignRule::NotNegative);
  }
}

TEST(LawNames, TheTwoLawsAndNothingElse) {
  EXPECT_EQ(lawNamed("early-1993"), &kLawEarly1993);
  EXPECT_EQ(lawNamed("enacted"), &kLawEnacted1993);
  for (std::string_view name : {"", "Enacted", "early", "1993", "enacted "}) EXPECT_EQ(lawNamed(name), nullptr) << name;
  EXPECT_TRUE(kLawEarly1993.titleNote.empty()) << "the default law's screens stay as they were";
}

}  // namespace
}  // namespace taxes
