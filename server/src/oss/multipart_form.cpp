/*
 * Turns a multipart/form-data request body into a list of named fields. The boundary comes from
 * the Content-Type, the body is split on it, and each piece is parsed and reduced to a FormPart;
 * one piece that fails rejects the whole form. Names and types are copied, but values stay views
 * into the body, so the body must outlive the parts.
 */
#include "oss/multipart_form.h"

#include <restinio/helpers/http_field_parsers/content-disposition.hpp>
#include <restinio/helpers/multipart_body.hpp>

#include <algorithm>

namespace lumivale::server {

namespace {

namespace hfp = restinio::http_field_parsers;
namespace multipart = restinio::multipart_body;

std::optional<std::string> boundaryMark(std::string_view contentType) {
    const auto parsed = hfp::content_type_value_t::try_parse(contentType);
    if (!parsed || !restinio::impl::is_equal_caseless(parsed->media_type.type, "multipart") ||
        !restinio::impl::is_equal_caseless(parsed->media_type.subtype, "form-data"))
        return std::nullopt;
    const auto boundary = hfp::find_first(parsed->media_type.parameters, "boundary");
    // check_boundary_value returns an error when the value breaks the boundary syntax, so a filled
    // result means refusal.
    if (!boundary || multipart::check_boundary_value(*boundary))
        return std::nullopt;
    // Delimiter lines in the body carry two dashes before the declared boundary: "boundary=abc"
    // gives the mark "--abc".
    return "--" + std::string(boundary->data(), boundary->size());
}

std::optional<FormPart> toFormPart(const multipart::parsed_part_t& part) {
    const auto disposition = part.fields.opt_value_of(restinio::http_field::content_disposition);
    if (!disposition)
        return std::nullopt;
    const auto parsed = hfp::content_disposition_value_t::try_parse(*disposition);
    if (!parsed || !restinio::impl::is_equal_caseless(parsed->value, "form-data"))
        return std::nullopt;
    const auto name = hfp::find_first(parsed->parameters, "name");
    if (!name)
        return std::nullopt;
    FormPart form;
    form.name = std::string(name->data(), name->size());
    if (const auto fileName = hfp::find_first(parsed->parameters, "filename"))
        form.fileName = std::string(fileName->data(), fileName->size());
    if (const auto type = part.fields.opt_value_of(restinio::http_field::content_type))
        form.contentType = std::string(type->data(), type->size());
    form.value = std::string_view(part.body.data(), part.body.size());
    return form;
}

} // namespace

std::optional<std::vector<FormPart>> parseMultipartForm(std::optional<std::string_view> contentType,
                                                        std::string_view body) {
    if (!contentType)
        return std::nullopt;
    const auto mark = boundaryMark(*contentType);
    if (!mark)
        return std::nullopt;
    const auto rawParts = multipart::split_multipart_body(body, *mark);
    if (rawParts.empty())
        return std::nullopt;
    std::vector<FormPart> parts;
    for (const auto& raw : rawParts) {
        const auto parsed = multipart::try_parse_part(raw);
        if (!parsed)
            return std::nullopt;
        auto form = toFormPart(*parsed);
        if (!form)
            return std::nullopt;
        parts.push_back(std::move(*form));
    }
    return parts;
}

// Returns the first part of that name, so later duplicates are ignored, or null when none matches.
// The pointer goes into `parts` and is valid only while that vector lives unchanged.
const FormPart* findFormPart(const std::vector<FormPart>& parts, std::string_view name) {
    const auto it =
        std::find_if(parts.begin(), parts.end(), [name](const FormPart& part) { return part.name == name; });
    return it == parts.end() ? nullptr : &*it;
}

} // namespace lumivale::server
