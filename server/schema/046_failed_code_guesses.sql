-- Wrong guesses at mailed codes, per account and purpose ('sign_in', 'school'),
-- across codes: asking for a new code brings no fresh guesses. Past the free
-- guesses each wrong one locks guessing for a while that doubles, and a
-- wrong guess never spends the code itself, so the owner's code still works
-- once the lock has passed. A success, or a day without wrong guesses, clears
-- the count. Read and written only by the service.

create table private.failed_code_guesses (
  user_id uuid not null references auth.users on delete cascade,
  purpose text not null check (purpose in ('sign_in', 'school')),
  failures integer not null default 0,
  last_failure_at timestamptz not null default now(),
  primary key (user_id, purpose)
);
alter table private.failed_code_guesses enable row level security;
revoke all on private.failed_code_guesses from public, anon, authenticated;

-- The per-code count is replaced by the account's.
alter table public.school_email_codes drop column attempts;
