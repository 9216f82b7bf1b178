/*
 * Checks how JNI signature text is parsed into parameter and result types, which texts are
 * refused, and how argument values are then matched against the parsed types.
 */
#include "engine/java/JavaSignature.h"

#include <gtest/gtest.h>

using engine::JavaSignature;
using engine::JavaType;

TEST(JavaSignatureTest, signatures_are_read_into_the_types_the_bridge_carries) {
    struct Case {
        const char* text;
        std::vector<JavaType> parameters;
        JavaType result;
    };
    const std::vector<Case> cases = {
        {"()V", {}, JavaType::Void},
        {"()I", {}, JavaType::Int},
        {"(JII)V", {JavaType::Long, JavaType::Int, JavaType::Int}, JavaType::Void},
        {"(Z)Z", {JavaType::Boolean}, JavaType::Boolean},
        {"(Ljava/lang/String;)Ljava/lang/String;", {JavaType::String}, JavaType::String},
        {"()Ljava/lang/Object;", {}, JavaType::Object},
        {"([I[[Ljava/lang/String;J)[B",
         {JavaType::Object, JavaType::Object, JavaType::Long},
         JavaType::Object},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<JavaSignature> parsed = JavaSignature::parse(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->parameters, c.parameters);
        EXPECT_EQ(parsed->result, c.result);
    }
}

TEST(JavaSignatureTest, malformed_or_uncarried_signatures_are_refused) {
    // F and D are valid in JNI but have no carried type. V is allowed only as a result, and a
    // class name needs its closing semicolon.
    for (const char* text : {"", "V", "()", "(", "(I", "()II", "(V)V", "(F)V", "()D", "(Ljava/lang/String)V",
                             "(L;)V", "([)V", "()VV"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(JavaSignature::parse(text));
    }
}

TEST(JavaSignatureTest, null_fits_strings_and_objects_only) {
    JavaSignature signature = *JavaSignature::parse("(Ljava/lang/String;Ljava/lang/Object;)V");
    // An empty text means that the arguments fit; monostate stands for null.
    EXPECT_EQ(signature.mismatch({std::monostate{}, std::monostate{}}), "");
    EXPECT_NE(JavaSignature::parse("(I)V")->mismatch({std::monostate{}}), "");
}
