-- Choosing a school: an unknown slug is refused, null clears the school, and a
-- change of school drops the verification that belonged to the old one.
create function public.set_my_university(p_slug text) returns json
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
  select p.university_id, p.university_verified_at into current_school, verified_at
    from public.profiles p where p.id = caller for update;
  if chosen is distinct from current_school then
    verified_at := null;
  end if;
  update public.profiles
     set university_id = chosen, university_verified_at = verified_at
   where id = caller;
  return json_build_object('slug', p_slug, 'verified', verified_at is not null);
end
$$;
revoke execute on function public.set_my_university(text) from public, anon;
grant execute on function public.set_my_university(text) to authenticated;

-- A user may ask for at most 10 schools a day.
create function public.request_school(p_name text) returns void
language plpgsql security definer set search_path = '' as $$
declare
  caller uuid := auth.uid();
  cleaned text := btrim(p_name);
begin
  if caller is null then
    raise exception 'Not signed in' using errcode = '42501';
  end if;
  if cleaned is null or char_length(cleaned) not between 2 and 120 then
    raise exception 'A school name has 2 to 120 characters' using errcode = '22023';
  end if;
  if (select count(*) from public.school_requests r
       where r.user_id = caller and r.created_at > now() - interval '1 day') >= 10 then
    raise exception 'Too many school requests today' using errcode = 'P0001';
  end if;
  insert into public.school_requests (user_id, name) values (caller, cleaned);
end
$$;
revoke execute on function public.request_school(text) from public, anon;
grant execute on function public.request_school(text) to authenticated;
