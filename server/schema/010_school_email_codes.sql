-- Codes that prove a school address, and the addresses already proven (one
-- account per address). Used by the edge function only.
create table public.school_email_codes (
  user_id uuid primary key references auth.users on delete cascade,
  email text not null,
  code_hash text not null,
  attempts integer not null default 0,
  sent_at timestamptz not null default now(),
  expires_at timestamptz not null
);
alter table public.school_email_codes enable row level security;
revoke all on public.school_email_codes from anon, authenticated;

create table public.verified_school_emails (
  email text primary key,
  user_id uuid not null unique references auth.users on delete cascade,
  university_id uuid not null references public.universities on delete cascade,
  verified_at timestamptz not null default now()
);
alter table public.verified_school_emails enable row level security;
revoke all on public.verified_school_emails from anon, authenticated;
