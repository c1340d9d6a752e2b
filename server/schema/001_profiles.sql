-- One profile per user, created with the user so the app can read it right
-- after the first sign-in.
create table public.profiles (
  id uuid primary key references auth.users on delete cascade,
  email text not null default '',
  name text,
  university_id uuid,
  accent text not null default 'coral',
  custom_accent text,
  reminders boolean not null default true,
  reminder_lead text not null default '10',
  reminder_defaults jsonb,
  show_offers boolean not null default true,
  outside_eurozone boolean not null default false,
  live_updates boolean not null default false,
  share_mode text not null default 'free',
  paused boolean not null default false,
  same_class_alert boolean not null default false,
  avatar_path text,
  avatar_rev integer not null default 0,
  onboarding_completed_at timestamptz,
  university_verified_at timestamptz,
  push_prefs jsonb not null default '{}' check (jsonb_typeof(push_prefs) = 'object'),
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now()
);

alter table public.profiles enable row level security;

create policy "own profile read" on public.profiles
  for select to authenticated using ((select auth.uid()) = id);
create policy "own profile update" on public.profiles
  for update to authenticated using ((select auth.uid()) = id) with check ((select auth.uid()) = id);

-- The school, its verification, the address and the push preferences change
-- only through the database functions and the edge functions.
grant select on public.profiles to authenticated;
grant update (name, accent, custom_accent, reminders, reminder_lead, reminder_defaults,
              show_offers, outside_eurozone, share_mode, paused, same_class_alert,
              avatar_path, onboarding_completed_at)
  on public.profiles to authenticated;

create function public.create_profile_for_new_user() returns trigger
language plpgsql security definer set search_path = '' as $$
begin
  insert into public.profiles (id, email) values (new.id, coalesce(new.email, ''));
  return new;
end
$$;
revoke execute on function public.create_profile_for_new_user() from public, anon, authenticated;

create trigger create_profile after insert on auth.users
  for each row execute function public.create_profile_for_new_user();

create function public.follow_user_email() returns trigger
language plpgsql security definer set search_path = '' as $$
begin
  update public.profiles set email = coalesce(new.email, '') where id = new.id;
  return new;
end
$$;
revoke execute on function public.follow_user_email() from public, anon, authenticated;

create trigger follow_email after update of email on auth.users
  for each row execute function public.follow_user_email();

create function public.touch_profile() returns trigger language plpgsql as $$
begin
  new.updated_at := now();
  return new;
end
$$;
revoke execute on function public.touch_profile() from public, anon, authenticated;

create trigger touch_profile before update on public.profiles
  for each row execute function public.touch_profile();

-- The photo path never changes ("<uid>/avatar.jpg"), so friends learn of a
-- new photo from the revision, bumped on every write of the path.
create function public.bump_avatar_rev() returns trigger language plpgsql as $$
begin
  new.avatar_rev := old.avatar_rev + 1;
  return new;
end
$$;
revoke execute on function public.bump_avatar_rev() from public, anon, authenticated;

create trigger bump_avatar_rev before update of avatar_path on public.profiles
  for each row execute function public.bump_avatar_rev();
