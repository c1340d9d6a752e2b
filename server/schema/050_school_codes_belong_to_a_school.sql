-- A school code proves an address at the school it was sent for, and only
-- there: each code keeps that school, and choosing another school drops the
-- user's pending codes. Codes waiting when this runs name no school, so they
-- go (a new one is a minute away).
delete from public.school_email_codes;
alter table public.school_email_codes
  add column university_id uuid not null references public.universities on delete cascade;

create or replace function public.set_my_university(p_slug text) returns json
language plpgsql security definer set search_path = '' as $$
declare
  caller uuid := auth.uid();
  chosen uuid;
  current_school uuid;
  verified_at timestamptz;
begin
  if caller is null then
    raise exception 'Not signed in' using errcode = '42501';
  end if;
  if p_slug is not null then
    select u.id into chosen from public.universities u where u.slug = p_slug;
    if chosen is null then
      raise exception 'Unknown school "%"', p_slug using errcode = 'P0001';
    end if;
  end if;
  -- The profile row is locked first, as the confirmation of a code does, so
  -- that a switch and a confirmation never wait for each other in turn.
  select p.university_id, p.university_verified_at into current_school, verified_at
    from public.profiles p where p.id = caller for update;
  if chosen is distinct from current_school then
    verified_at := null;
    delete from public.school_email_codes c where c.user_id = caller;
  end if;
  update public.profiles
     set university_id = chosen, university_verified_at = verified_at
   where id = caller;
  return json_build_object('slug', p_slug, 'verified', verified_at is not null);
end
$$;
