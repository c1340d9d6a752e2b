-- Wrong guesses are counted per account across codes (private.failed_code_guesses),
-- no longer per code.
alter table auth.one_time_tokens drop column attempts;
